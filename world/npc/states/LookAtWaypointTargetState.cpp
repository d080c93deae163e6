/*
 * Holds a character at its path's current point, facing the point of interest, until the look time
 * runs out and IsDone is set. The target and end time are fixed on entry, so a later change of
 * CurrentIndex does not alter a look in progress.
 */
#include "world/npc/states/LookAtWaypointTargetState.h"

#include "engine/Time.h"

namespace game {

LookAtWaypointTargetState::LookAtWaypointTargetState(game::Character* character, PathingController* pathingController)
    : _character(character), _pathingController(pathingController) {}

void LookAtWaypointTargetState::OnEnter() {
    IsDone = false;
    PathingController* path = _pathingController.Get();
    _lookEndTime = engine::Time::time + (path ? path->GetLookDuration() : 0.0f);
    Pathpoint* point = path ? path->CurrentPathpoint() : nullptr;
    _lookTarget = point ? point->PointOfInterest() : nullptr;
}

void LookAtWaypointTargetState::Tick() {
    PathingController* path = _pathingController.Get();
    engine::Transform* target = _lookTarget.Get();
    game::Character* character = _character.Get();
    if (path && path->StopAndLook() && target && character && character->GetMovement()) {
        character->GetMovement()->RotateTowardsTarget(target->position());
        // The return keeps IsDone false while time remains.
        if (engine::Time::time < _lookEndTime) return;
    }
    IsDone = true;
}

}  // namespace game
