/*
 * Runs a callback on each press and times a cooldown by counting up from zero; the interaction
 * type decides whether a cooldown applies at all.
 */
#include "world/interaction/Interaction.h"

#include "engine/Time.h"

namespace game {

Interaction::Interaction(game::InteractionType* type, std::function<void()> action, float cooldown)
    : _interactionType(type), _cooldown(cooldown), _action(std::move(action)) {}

void Interaction::Action() {
    // Restarted before the callback runs, so the callback already sees the new timer.
    if (HasCooldown()) _timer = 0.0f;
    if (_action) _action();
}

bool Interaction::HasCooldown() const {
    const game::InteractionType* type = _interactionType.Get();
    return type && type->HasCooldown();
}

float Interaction::CooldownProgress() const { return _cooldown > 0.0f ? _timer / _cooldown : 1.0f; }

void Interaction::HandleCooldown() { _timer += engine::Time::deltaTime; }

bool Interaction::OnCooldown() const { return HasCooldown() && _timer <= _cooldown; }

}  // namespace game
