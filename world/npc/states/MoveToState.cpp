/*
 * Sends a character toward a target and stops its agent on exit. The state does not end itself:
 * its owner can ask AtTarget.
 */
#include "world/npc/states/MoveToState.h"

#include <glm/geometric.hpp>

namespace game {

MoveToState::MoveToState(game::Character* character, engine::Transform* target, bool useSecondary)
    : _character(character), _target(target), _useSecondary(useSecondary) {}

game::Movement* MoveToState::Mover() const {
    game::Character* character = _character.Get();
    return character ? character->GetMovement() : nullptr;
}

void MoveToState::OnEnter() {
    game::Movement* mover = Mover();
    if (!mover) return;
    // Any transition is finished before the first move order is given.
    mover->FinishTransition();
    if (engine::Transform* target = _target.Get()) mover->MoveTo(target->position(), _useSecondary);
}

void MoveToState::Tick() {
    game::Movement* mover = Mover();
    engine::Transform* target = _target.Get();
    // The order is repeated each tick because the target may have moved or been replaced by
    // UpdateTarget.
    if (mover && target) mover->MoveTo(target->position(), _useSecondary);
}

void MoveToState::OnExit() {
    if (game::Movement* mover = Mover()) mover->StopAgent();
}

bool MoveToState::AtTarget(float distance) const {
    engine::Transform* target = _target.Get();
    game::Character* character = _character.Get();
    if (!target || !character) return false;
    // Measures a straight line between the two positions, height included, not the length of the
    // route.
    return glm::distance(character->transform()->position(), target->position()) <= distance;
}

}  // namespace game
