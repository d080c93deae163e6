/*
 * Walks an NPC along a path by switching between a move, a look and a pause state. Init builds the
 * machine, called from Start or by an owner, and Tick advances it, from Update or from the owner.
 * Reaching the current point starts the look, and a finished look leads back to moving; LeavePoint
 * chooses the index to walk to next.
 */
#include "world/npc/paths/NpcPathController.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "world/npc/paths/NpcPathStates.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(NpcPathController);

// Defined here because the unique_ptr members hold types that the header only declares, and
// destroying them needs the full definitions.
NpcPathController::NpcPathController() = default;
NpcPathController::~NpcPathController() = default;

void NpcPathController::Awake() {
    _baseMovement = gameObject()->GetComponent<game::BaseMovement>();
    if (!_pathingController) _pathingController = gameObject()->GetComponent<game::PathingController>();
}

void NpcPathController::Start() {
    game::PathingController* path = _pathingController.Get();
    if (path && !_startPathpointOverride && path->Count() > 0) _startPathpointOverride = path->CurrentPathpoint(0);
    if (_initOnStart) Init(path);
}

void NpcPathController::Init(game::PathingController* path) {
    _pause = false;
    _reversing = false;
    // The old states go with the old machine, which points at them.
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    _move = std::make_unique<MoveToNextWaypointState>(*this);
    _look = std::make_unique<LookAtTargetState>(*this);
    _pauseState = std::make_unique<PauseState>();
    _pathingController = path;
    // Returning before SetState leaves the machine without a state, so Tick does nothing.
    if (!path || path->Count() == 0) return;

    Pathpoint* start = _startPathpointOverride.Get();
    // A negative index, for a start point not on this path, becomes 0.
    CurrentWaypointIndex = start ? std::max(0, path->GetPathpointIndex(start)) : 0;

    auto& machine = *_stateMachine;
    machine.AddTransition(_move.get(), _look.get(), [this] {
        game::PathingController* p = _pathingController.Get();
        return p && p->InRangeOfPathpoint(CurrentWaypointIndex, transform()->position());
    });
    machine.AddTransition(_look.get(), _move.get(), [this] { return _look->IsDone; });
    // Resuming leads to moving, even when the pause interrupted a look.
    machine.AddTransition(_pauseState.get(), _move.get(), [this] { return !_pause; });
    machine.AddAnyTransition(_pauseState.get(), [this] { return _pause; });
    machine.SetState(_move.get());
}

void NpcPathController::Tick() {
    if (_stateMachine && _stateMachine->CurrentState()) _stateMachine->Tick();
}

void NpcPathController::Update() {
    if (!ManualTick) Tick();
}

void NpcPathController::LeavePoint() {
    game::PathingController* path = _pathingController.Get();
    if (!path) return;
    if (path->IsFinalPathpointAndResetType(CurrentWaypointIndex)) {
        if (_teleportToStartOnFinish) {
            if (_baseMovement && path->CurrentPathpoint(0)) _baseMovement->Teleport(path->CurrentPathpoint(0)->transform());
            CurrentWaypointIndex = path->GetNextPathpoint(CurrentWaypointIndex, _reversing);
        } else {
            _pause = true;
        }
        // Raised last, so a listener that unpauses or calls Init again does not have its change
        // overwritten here.
        TriggerFinish();
        return;
    }
    CurrentWaypointIndex = path->GetNextPathpoint(CurrentWaypointIndex, _reversing);
}

}  // namespace game
