#pragma once

#include "flow/kits/runner/ThrowSpot.h"
#include "world/npc/PrankelStateMachineController.h"
#include "world/npc/states/IdleState.h"
#include "world/npc/states/ReactionState.h"

#include <memory>

namespace game {

/// A Prankel watching the tank gallery: it stands still and reacts only when the run makes its
/// person laugh or sulk at a jeep hit.
class TotalTankPrankel : public PrankelStateMachineController {
public:
    static constexpr float kReactionMoveDelay = 1.0f;

    ThrowSpot::Prankel Prankel = ThrowSpot::Prankel::Dorrit;

    void Init() override;
    /// True once the reaction time has run out (a new one is drawn then); otherwise counts
    /// the frame off it.
    bool TimerFinished();
    float Timer() const { return _timer; }
    IdleState* Idle() const { return _idleState.get(); }

    template <class F>
    void Fields(F& f) {
        PrankelStateMachineController::Fields(f);
        f("Prankel", Prankel);
        f("minReactionTime", _minReactionTime);
        f("maxReactionTime", _maxReactionTime);
    }

private:
    void DrawTime();

    std::unique_ptr<IdleState> _idleState;
    std::unique_ptr<ReactionState> _reactionState;
    float _timer = 0.0f;
    float _minReactionTime = 10.0f;
    float _maxReactionTime = 20.0f;
};

}  // namespace game
