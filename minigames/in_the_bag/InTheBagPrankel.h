#pragma once

#include "engine/events/Subscription.h"
#include "world/npc/PrankelStateMachineController.h"
#include "world/npc/states/LookAtState.h"
#include "world/npc/states/ReactionState.h"

#include <memory>

namespace game {

/// A Prankel of the in-the-bag run: it watches the player and, shortly after every close of
/// the clubs overlay, laughs and then watches again.
class InTheBagPrankel : public PrankelStateMachineController {
public:
    static constexpr float kMaxLaughDelay = 1.5f;
    static constexpr float kLaughHold = 1.0f;

    void Init() override;
    /// In its laugh (until its hold is over).
    bool Laughing() const;
    /// Laughs at a random moment within the next 1.5 s.
    void HandleLaugh();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<LookAtState> _lookAtPlayer;
    std::unique_ptr<ReactionState> _laughState;
    engine::Subscription _finishedPlacing;
};

}  // namespace game
