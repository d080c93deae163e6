/*
 * Turns the character toward its target on each tick, and leaves it as it is when target,
 * character or movement is missing.
 */
#include "world/npc/states/LookAtState.h"

namespace game {

LookAtState::LookAtState(game::Character* character, engine::Transform* target) : _character(character), _target(target) {}

void LookAtState::Tick() {
    engine::Transform* target = _target.Get();
    game::Character* character = _character.Get();
    if (!target || !character || !character->GetMovement()) return;
    character->GetMovement()->RotateTowardsTarget(target->position());
}

}  // namespace game
