/*
 * Turns the character toward its target on each tick through its movement, and skips the tick when
 * target, character or movement is missing.
 */
#include "world/npc/states/IdleState.h"

namespace game {

IdleState::IdleState(game::Character* character, engine::Transform* target) : _character(character), _target(target) {}

void IdleState::Tick() {
    engine::Transform* target = _target.Get();
    game::Character* character = _character.Get();
    if (!target || !character || !character->GetMovement()) return;
    character->GetMovement()->RotateTowardsTarget(target->position());
}

}  // namespace game
