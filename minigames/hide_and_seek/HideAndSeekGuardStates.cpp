/*
 * Gives a guard its behaviours: patrolling, looking about, investigating, chasing and catching. A
 * state steers the character's mover while it is active, and its exit stops the mover, drops
 * subscriptions or moves the path on so that the next state starts cleanly. The states don't
 * switch themselves; they expose flags and timers that the guard's transitions read. Characters
 * and paths are looked up again at each use, and a missing one skips the step.
 */
#include "minigames/hide_and_seek/HideAndSeekGuardStates.h"

#include "engine/Time.h"
#include "minigames/hide_and_seek/HideAndSeekNpcController.h"

#include <glm/geometric.hpp>

namespace game::hide_and_seek {

namespace {

Movement* MoverOf(game::Character* character) { return character ? character->GetMovement() : nullptr; }

}  // namespace

// --- patrol ---

PatrolState::PatrolState(game::Character* character, PathingController* pathingController)
    : _character(character), _pathingController(pathingController) {}

// The first destination is given at once, so the guard sets off without waiting for the next tick.
void PatrolState::OnEnter() { Tick(); }

void PatrolState::Tick() {
    Movement* mover = MoverOf(_character.Get());
    PathingController* path = _pathingController.Get();
    Pathpoint* point = path ? path->CurrentPathpoint() : nullptr;
    // The destination form restarts an agent a stop left halted.
    if (mover && point) mover->MoveTo(point->transform()->position(), false);
}

void PatrolState::OnExit() {
    if (Movement* mover = MoverOf(_character.Get())) mover->StopAgent();
}

// --- look about at a point ---

LookAtWaypointTargetState::LookAtWaypointTargetState(HideAndSeekNpcController& npc) : _npc(npc) {}

void LookAtWaypointTargetState::OnEnter() {
    IsDone = false;
    PathingController* path = _npc.Pathing();
    // Without a path the look time counts as zero and the first tick ends the wait. Entered at
    // 12.0 with a look time of 2.0, the state is done on the first tick at 14.0 or later.
    _timer = engine::Time::time + (path ? path->GetLookDuration() : 0.0f);
    Pathpoint* point = path ? path->CurrentPathpoint() : nullptr;
    _lookTarget = point ? point->PointOfInterest() : nullptr;
}

void LookAtWaypointTargetState::Tick() {
    PathingController* path = _npc.Pathing();
    engine::Transform* target = _lookTarget.Get();
    Movement* mover = MoverOf(_npc.Character());
    if (path && path->StopAndLook() && target && mover) mover->RotateTowardsTarget(target->position());
    IsDone = engine::Time::time >= _timer;
}

void LookAtWaypointTargetState::OnExit() {
    // Runs whichever way the state is left, a chase included, so the next patrol heads on instead
    // of back to the point just looked at.
    if (PathingController* path = _npc.Pathing()) path->SetToNextPathpoint();
}

// --- investigate ---

InvestigateState::InvestigateState(AwarenessController* awareness, game::Character* character)
    : _awareness(awareness), _character(character) {}

void InvestigateState::OnEnter() {
    IsFinished = false;
    // The alert that led here came before the subscriptions below exist, so the target's position
    // is taken by hand once.
    Renew();
    if (AwarenessController* awareness = _awareness.Get()) {
        _heard = awareness->Heard.Subscribe(awareness, [this] { Renew(); });
        _seen = awareness->Seen.Subscribe(awareness, [this] { Renew(); });
    }
    if (Movement* mover = MoverOf(_character.Get())) {
        mover->StopAgent();
        mover->SetMoveDelay(kMoveDelay);
    }
}

void InvestigateState::Renew() {
    _timer = 0.0f;
    AwarenessController* awareness = _awareness.Get();
    game::Character* target = awareness ? awareness->Target() : nullptr;
    // With no target the last known position stays, and the guard goes on facing it.
    if (target) _targetPosition = target->transform()->position();
}

void InvestigateState::Tick() {
    game::Character* character = _character.Get();
    AwarenessController* awareness = _awareness.Get();
    if (character && awareness && glm::distance(character->transform()->position(), _targetPosition) > kNearEnough)
        awareness->SetDelay();
    // Tested before the timer grows: at 0.5 s a tick, six ticks reach 3.0 and the seventh
    // finishes, unless Renew has set it back to zero.
    if (_timer >= _duration) {
        IsFinished = true;
        return;
    }
    _timer += engine::Time::deltaTime;
    if (Movement* mover = MoverOf(character)) mover->RotateTowardsTarget(_targetPosition);
}

void InvestigateState::OnExit() {
    // Without this, a sight or sound would still call Renew after the state was left.
    _heard.Reset();
    _seen.Reset();
    IsFinished = false;
    _timer = 0.0f;
}

// --- chase ---

ChaseState::ChaseState(engine::Transform* target, game::Character* character) : _target(target), _character(character) {}

void ChaseState::Tick() {
    engine::Transform* target = _target.Get();
    Movement* mover = MoverOf(_character.Get());
    if (target && mover) mover->MoveTo(target->position(), true);
}

void ChaseState::OnExit() {
    if (Movement* mover = MoverOf(_character.Get())) {
        mover->UseSecondaryMovement(false);
        mover->StopAgent();
    }
}

// --- catch ---

CatchState::CatchState(HideAndSeekNpcController& npc, float resetTime) : _npc(npc), _resetTime(resetTime) {}

void CatchState::OnEnter() {
    // Set before Catch, which raises CaughtPlayer: a handler may switch the guard to patrol, and
    // so run OnExit, before this entry returns.
    _resetTimer = engine::Time::time + _resetTime;
    _npc.Catch();
}

void CatchState::OnExit() {
    if (Movement* mover = MoverOf(_npc.Character())) mover->UseSecondaryMovement(false);
}

bool CatchState::IsFinished() const { return engine::Time::time >= _resetTimer; }

}  // namespace game::hide_and_seek
