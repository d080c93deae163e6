/*
 * Supplies the cooldown arithmetic that scene interactions share and passes their offers and
 * withdrawals to the interaction manager.
 */
#include "world/interaction/InteractionBehaviour.h"

#include "engine/Time.h"
#include "world/interaction/InteractionManager.h"

namespace game {

bool InteractionBehaviour::HasCooldown() const {
    const game::InteractionType* type = _interactionType.Get();
    return type && type->HasCooldown();
}

// With a cooldown of 4 and a timer of 1 this gives 0.25. It is not clamped, so continued advancing
// takes it above 1.
float InteractionBehaviour::CooldownProgress() const { return _cooldown > 0.0f ? _timer / _cooldown : 1.0f; }

void InteractionBehaviour::HandleCooldown() { _timer += engine::Time::deltaTime; }

bool InteractionBehaviour::OnCooldown() const { return HasCooldown() && _cooldown >= _timer; }

void InteractionBehaviour::AddInteraction() {
    if (InteractionManager* manager = InteractionManager::Instance.Get()) manager->AddInteraction(this);
}

void InteractionBehaviour::RemoveInteraction() {
    if (InteractionManager* manager = InteractionManager::Instance.Get()) manager->RemoveInteraction(this);
}

}  // namespace game
