#pragma once

#include "core/singletons/Singleton.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "world/interaction/InteractionHandle.h"

#include <vector>

namespace game {

/// The interactions now offered to the action button, oldest first. Every change raises
/// ChangedInteraction with the newest one still offered (none when empty), which the button
/// shows; Current is the oldest. Every scene load empties the list without an event.
class InteractionManager : public Singleton<InteractionManager> {
public:
    engine::Event<IInteraction*> ChangedInteraction;

    /// Nothing happens when it is already offered.
    void AddInteraction(IInteraction* interaction);
    /// Nothing happens when it is none or not offered.
    void RemoveInteraction(IInteraction* interaction);
    /// The oldest offered interaction, or none.
    IInteraction* Current();
    /// The offered interactions, oldest first.
    std::vector<IInteraction*> Interactions();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Report();
    /// Drops entries whose objects are gone.
    void Prune();

    std::vector<InteractionHandle> _interactions;
    engine::Subscription _sceneLoaded;
};

}  // namespace game
