/*
 * Lets a walker move to its current path point and then look from there. Both states ask the
 * walker for its path and waypoint index on entry, and leaving the look state calls the walker's
 * LeavePoint.
 */
#include "world/npc/paths/NpcPathStates.h"

#include "engine/Time.h"
#include "world/npc/paths/NpcPathController.h"

namespace game {

void MoveToNextWaypointState::OnEnter() {
    game::BaseMovement* mover = _walker.BaseMovement();
    game::PathingController* path = _walker.PathingController();
    Pathpoint* point = path ? path->CurrentPathpoint(_walker.CurrentWaypointIndex) : nullptr;
    if (mover && point) mover->MoveTo(point->transform()->position(), false);
}

void MoveToNextWaypointState::OnExit() {
    if (game::BaseMovement* mover = _walker.BaseMovement()) mover->StopAgent();
}

void LookAtTargetState::OnEnter() {
    IsDone = false;
    game::PathingController* path = _walker.PathingController();
    // The look time is drawn once here and stored as an end time, so Tick only has to compare
    // clocks.
    _lookEndTime = engine::Time::time + (path ? path->GetLookDuration() : 0.0f);
    Pathpoint* point = path ? path->CurrentPathpoint(_walker.CurrentWaypointIndex) : nullptr;
    _lookTarget = point ? point->PointOfInterest() : nullptr;
}

void LookAtTargetState::Tick() {
    game::PathingController* path = _walker.PathingController();
    engine::Transform* target = _lookTarget.Get();
    game::BaseMovement* mover = _walker.BaseMovement();
    if (path && path->StopAndLook() && target && mover) {
        mover->RotateTowardsTarget(target->position());
        if (engine::Time::time < _lookEndTime) return;
    }
    // Reached on the first tick when the path does not stop to look or there is no target or
    // mover.
    IsDone = true;
}

void LookAtTargetState::OnExit() { _walker.LeavePoint(); }

}  // namespace game
