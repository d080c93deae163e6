#pragma once

#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "world/npc/PrankelStateMachineController.h"

namespace game {

/// A spectator of target practice: it keeps its eyes on the player, laughs a moment after a
/// ball hits the player and cheers a moment after a gold ball is caught. A new reaction
/// replaces one still waiting, so two hits close together make it laugh once.
class TargetPracticePrankelController : public PrankelStateMachineController {
public:
    static constexpr float kMaxReactionDelay = 1.0f;

    enum class Reaction { Laugh, Cheer };

    void Init() override;
    void Tick() override;
    void Laugh();
    void Cheer();
    /// Whether a reaction is still waiting for its moment.
    bool ReactionPending() const { return _routine.IsRunning(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine DelayedAction(Reaction reaction);
    void React(Reaction reaction);

    engine::Routine _routine;
    engine::Subscription _cheerSubscription;
    engine::Subscription _laughSubscription;
};

}  // namespace game
