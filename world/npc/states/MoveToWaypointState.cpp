/*
 * Sends the character to the path's current point on entry and stops its agent on exit.
 */
#include "world/npc/states/MoveToWaypointState.h"

namespace game {

MoveToWaypointState::MoveToWaypointState(game::Character* character, PathingController* pathingController)
    : _character(character), _pathingController(pathingController) {}

void MoveToWaypointState::OnEnter() {
    game::Character* character = _character.Get();
    PathingController* path = _pathingController.Get();
    // The point is read only here, so a new CurrentIndex or controller has no effect until the
    // state is entered again.
    Pathpoint* point = path ? path->CurrentPathpoint() : nullptr;
    if (!character || !character->GetMovement() || !point) return;
    character->GetMovement()->MoveTo(point->transform()->position(), false);
}

void MoveToWaypointState::OnExit() {
    game::Character* character = _character.Get();
    if (character && character->GetMovement()) character->GetMovement()->StopAgent();
}

}  // namespace game
