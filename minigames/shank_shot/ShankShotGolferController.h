#pragma once

#include "core/statemachine/StateMachine.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "flow/kits/golf/GolfGreen.h"
#include "flow/kits/golf/Golfer.h"
#include "world/character/Character.h"
#include "world/npc/states/ActionState.h"
#include "world/npc/states/LookAtState.h"
#include "world/npc/states/MoveToState.h"

#include <glm/glm.hpp>

#include <memory>

namespace game {

class ShankShotMinigameManager;

/// A golfer of shank shot: walks to a spot 5 from a green, places a ball, swings, watches it
/// and swings again until it is sunk, then moves on to another green. A ball the player hits
/// makes it freak out for as long as the ball lies about; one it sinks itself makes it cheer.
class ShankShotGolferController : public engine::Component {
public:
    static constexpr float kApproachDistance = 5.0f;
    static constexpr float kPlaceBallTime = 1.5f;
    static constexpr float kSwingTime = 4.0f;
    static constexpr float kReactionTime = 3.0f;
    static constexpr float kStanceReach = 0.1f;
    static constexpr float kPlayerSunkRemoveDelay = 1.5f;

    /// The draw made unit length; a draw on the disc's very centre has no direction, so an
    /// angle is drawn instead.
    static glm::vec2 UnitDirection(glm::vec2 draw);

    game::Golfer* GolferKit() const { return _golfer.Get(); }
    game::Character* Character() const { return _character.Get(); }
    GolfGreen* Green() const { return _green.Get(); }
    engine::Transform* TargetPosition() const { return _targetPosition.Get(); }
    qvtools::statemachine::StateMachine* StateMachine() const { return _stateMachine.get(); }
    /// The state the machine is in, or null before Init.
    qvtools::statemachine::IState* CurrentState() const { return _stateMachine ? _stateMachine->CurrentState() : nullptr; }
    MoveToState* MoveState() const { return _moveToState.get(); }
    ActionState* PlaceBallState() const { return _placeBall.get(); }
    ActionState* SwingActionState() const { return _swingState.get(); }
    ActionState* FreakOutState() const { return _freakOutAction.get(); }
    ActionState* CheerState() const { return _cheerAction.get(); }
    LookAtState* LookAtBallState() const { return _lookAtBallState.get(); }

    void HoleComplete(bool success);
    void SetGreen(GolfGreen* targetGreen);
    /// A fresh machine on a random green, starting with the walk to its approach spot.
    void Init();
    void Tick();

    // Conditions (some with side effects, as the machine reads them).
    bool PlayerHitBall() const;
    bool PlayerSunkBall();
    bool GolferSunkBall();
    bool ReadyForNewBall();
    bool BallStopped();
    bool SwingComplete() const { return _swingState && _swingState->IsFinished(); }

    // Actions.
    void PlaceBall();
    void SwingState();
    void FreakOut();
    void Cheer();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_targetPosition", _targetPosition);
    }

private:
    /// Puts the approach spot 5 from the green's centre in a random direction.
    void PlaceApproachSpot();
    /// The sunk ball's common steps: the mark cleared, nobody watched, the ball removed.
    void ForgetSunkBall(float removeDelay);

    engine::Ref<engine::Transform> _targetPosition;

    engine::Ref<game::Golfer> _golfer;
    engine::Ref<game::Character> _character;
    engine::Ref<GolfGreen> _green;
    engine::Ref<ShankShotMinigameManager> _manager;
    bool _ballInHole = false;
    bool _success = false;
    std::unique_ptr<qvtools::statemachine::StateMachine> _stateMachine;
    std::unique_ptr<MoveToState> _moveToState;
    std::unique_ptr<LookAtState> _lookAtBallState;
    std::unique_ptr<ActionState> _swingState;
    std::unique_ptr<ActionState> _placeBall;
    std::unique_ptr<ActionState> _freakOutAction;
    std::unique_ptr<ActionState> _cheerAction;
    engine::Subscription _finishedSubscription;
};

}  // namespace game
