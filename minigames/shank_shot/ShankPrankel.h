#pragma once

#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "world/npc/PrankelStateMachineController.h"
#include "world/npc/ThrowerAiController.h"
#include "world/npc/states/ActionState.h"
#include "world/npc/states/LookAtState.h"

#include <memory>

namespace engine {
class Collision;
}

namespace game {

class GolfBall;
class ThrownObject;

/// The Prankel of shank shot: laughs as the run starts, throws a ball onto the course toward
/// the player, laughs, and throws again only once the ball it left has been sunk. It laughs at
/// every golfer's ball that goes in while it is not throwing.
class ShankPrankel : public PrankelStateMachineController {
public:
    static constexpr float kLaughTime = 2.0f;
    static constexpr float kSunkBallKeepTime = 1.0f;

    GolfBall* Golfball() const { return _golfball.Get(); }
    ThrowerAiController* ThrowerAi() const { return _throwerAi.Get(); }
    bool Throwing() const;

    void Init() override;
    void SetBall(ThrownObject* thrownObject, const engine::Collision& other);
    void OnBallInHole(GolfBall* golfBall);

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_throwerAi", _throwerAi);
    }

private:
    engine::Routine RemoveBallComponent(engine::Ref<GolfBall> ball);

    engine::Ref<ThrowerAiController> _throwerAi;
    std::unique_ptr<ActionState> _reactionState;
    std::unique_ptr<LookAtState> _lookAtPlayer;
    engine::Ref<GolfBall> _golfball;
    engine::Subscription _contactSubscription;
    engine::Subscription _holeSubscription;
};

}  // namespace game
