/*
 * Keeps the ordered list of offered interactions and tells listeners the newest one after an entry
 * is added or withdrawn. Additions go to the back, so the front is the oldest. Dead entries are
 * pruned before the list is used, which keeps both ends live for Current and Report.
 */
#include "world/interaction/InteractionManager.h"

#include "engine/core/SceneManager.h"
#include "engine/serialization/Register.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(InteractionManager);

void InteractionManager::OnEnable() {
    _sceneLoaded = engine::SceneManager::Instance().sceneLoaded.Subscribe(this, [this](engine::Scene*) { _interactions.clear(); });
}

void InteractionManager::OnDisable() { _sceneLoaded.Reset(); }

void InteractionManager::AddInteraction(IInteraction* interaction) {
    if (!interaction) return;
    Prune();
    auto listed = [&](const InteractionHandle& h) { return h.Is(interaction); };
    if (std::any_of(_interactions.begin(), _interactions.end(), listed)) return;
    _interactions.emplace_back(interaction);
    // The handle reads as none when the interaction is not an engine object; the entry is taken
    // back and no event is raised.
    if (!_interactions.back()) {
        _interactions.pop_back();
        return;
    }
    Report();
}

void InteractionManager::RemoveInteraction(IInteraction* interaction) {
    if (!interaction) return;
    Prune();
    auto listed = std::find_if(_interactions.begin(), _interactions.end(), [&](const InteractionHandle& h) { return h.Is(interaction); });
    if (listed == _interactions.end()) return;
    _interactions.erase(listed);
    // Raised whichever entry went: with A, B and C offered, removing A reports C again, and
    // removing C reports B.
    Report();
}

IInteraction* InteractionManager::Current() {
    Prune();
    return _interactions.empty() ? nullptr : _interactions.front().Get();
}

std::vector<IInteraction*> InteractionManager::Interactions() {
    Prune();
    std::vector<IInteraction*> out;
    for (const InteractionHandle& h : _interactions) out.push_back(h.Get());
    return out;
}

void InteractionManager::Report() { ChangedInteraction.Raise(_interactions.empty() ? nullptr : _interactions.back().Get()); }

void InteractionManager::Prune() {
    // Pruning by itself raises no event.
    std::erase_if(_interactions, [](const InteractionHandle& h) { return !h; });
}

}  // namespace game
