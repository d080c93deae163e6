/*
 * Sets the move delay and plays the reaction on entry; a character without movement still reacts,
 * and a missing one does nothing.
 */
#include "world/npc/states/ReactionState.h"

namespace game {

ReactionState::ReactionState(game::Character* character, CharacterReaction reaction, float moveDelay)
    : _character(character), _reaction(reaction), _moveDelay(moveDelay) {}

void ReactionState::OnEnter() {
    game::Character* character = _character.Get();
    if (!character) return;
    if (character->GetMovement()) character->GetMovement()->SetMoveDelay(_moveDelay);
    character->Reaction(_reaction);
}

}  // namespace game
