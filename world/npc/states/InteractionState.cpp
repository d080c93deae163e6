/*
 * Starts the interaction and the move delay on entry, then turns the character toward its target
 * on each tick.
 */
#include "world/npc/states/InteractionState.h"

namespace game {

InteractionState::InteractionState(game::Character* character, std::function<void()> action, engine::Transform* target)
    : _character(character), _action(std::move(action)), _target(target) {}

void InteractionState::OnEnter() {
    if (game::Character* character = _character.Get()) {
        character->Interaction();
        if (character->GetMovement()) character->GetMovement()->SetMoveDelay(kInteractionDelay);
    }
    // Runs even when the character is gone, because only the interaction and the delay depend on
    // it.
    if (_action) _action();
}

void InteractionState::Tick() {
    engine::Transform* target = _target.Get();
    game::Character* character = _character.Get();
    if (!target || !character || !character->GetMovement()) return;
    character->GetMovement()->RotateTowardsTarget(target->position());
}

}  // namespace game
