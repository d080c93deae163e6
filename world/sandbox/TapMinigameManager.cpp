/*
 * Builds one interaction in Awake, lends it to the interaction manager from EnterGameplay to
 * ExitGameplay, and runs its cooldown from Update.
 */
#include "world/sandbox/TapMinigameManager.h"

#include "engine/serialization/Register.h"
#include "world/interaction/InteractionManager.h"

namespace game {

ENGINE_COMPONENT(TapMinigameManager);

void TapMinigameManager::Awake() {
    MinigameManager::Awake();
    _tap = std::make_unique<game::Interaction>(_interactionType.Get(), [this] { Scored(); }, 0.0f);
}

void TapMinigameManager::Update() {
    MinigameManager::Update();
    if (_tap && _tap->OnCooldown()) _tap->HandleCooldown();
}

void TapMinigameManager::EnterGameplay() {
    MinigameManager::EnterGameplay();
    if (InteractionManager* interactions = InteractionManager::Instance.Get()) interactions->AddInteraction(_tap.get());
}

void TapMinigameManager::ExitGameplay() {
    // The manager was given a raw pointer while _tap stays the owner, so the removal must pass the
    // same object that was added.
    if (InteractionManager* interactions = InteractionManager::Instance.Get()) interactions->RemoveInteraction(_tap.get());
}

void TapMinigameManager::Scored() { AddScore(AwardPoints::AddMinor, transform(), StreakType::Add, 1.0f); }

}  // namespace game
