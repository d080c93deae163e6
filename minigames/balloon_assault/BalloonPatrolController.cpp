/*
 * Drives a patroller through a state machine: walk to a path point, look around, walk on, until it
 * spots the player or its holder fills up. Init builds the machine and its states and must run
 * before Tick has anything to drive. The transition conditions do work as well as answer: they pop
 * balloons, advance the path and choose the exit, so testing one can change the patroller. Tick
 * runs the machine first, then awareness, then the exit check, which raises OnExit. Pause swaps in
 * a holding state and Unpause puts the remembered one back.
 */
#include "minigames/balloon_assault/BalloonPatrolController.h"

#include "engine/Time.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/serialization/Register.h"
#include "minigames/balloon_assault/BalloonAssaultMinigameManager.h"

#include <glm/geometric.hpp>

namespace game {

ENGINE_COMPONENT(BalloonPatrolController);

void BalloonPatrolController::Awake() {
    _character = gameObject()->GetComponent<game::Character>();
    _awareness = gameObject()->GetComponent<AwarenessController>();
    _balloonHolder = gameObject()->GetComponent<BalloonHolder>();
    _player = engine::FindObjectOfType<game::Player>();
    _manager = engine::FindObjectOfType<BalloonAssaultMinigameManager>();
}

Movement* BalloonPatrolController::Mover() const {
    game::Character* character = _character.Get();
    return character ? character->GetMovement() : nullptr;
}

engine::Transform* BalloonPatrolController::CurrentPointTransform() const {
    PathingController* path = _pathingController.Get();
    Pathpoint* point = path ? path->CurrentPathpoint() : nullptr;
    return point ? point->transform() : nullptr;
}

// --- the machine ---

void BalloonPatrolController::Init() {
    if (BalloonHolder* holder = _balloonHolder.Get()) holder->ClearBalloons();
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    _stateMachine->Debugging = Debugging;
    _delayTimer = 0.0f;
    // This is a raw pointer to one of the states BuildStates is about to replace, so it must not
    // outlive them.
    _previousState = nullptr;
    if (AwarenessController* awareness = _awareness.Get()) {
        awareness->Reset();
        awareness->SetTarget(_player.Get());
        awareness->ShowUi();
    }
    // The start point has to be chosen before BuildStates, which gives the move state the current
    // path point as its target.
    if (PathingController* path = _pathingController.Get()) path->RandomizeStart();
    BuildStates();
    AddTransitions();
    _stateMachine->SetState(_moveState.get());
}

void BalloonPatrolController::BuildStates() {
    game::Character* character = _character.Get();
    game::Player* player = _player.Get();
    _moveState = std::make_unique<MoveToState>(character, CurrentPointTransform(), false);
    // The patroller's own transform is only a first target; SetNearestExit replaces it before this
    // state is entered through a transition.
    _moveToExit = std::make_unique<MoveToState>(character, transform(), true);
    _lookState = std::make_unique<LookAtWaypointTargetState>(character, _pathingController.Get());
    _lookAtPlayer = std::make_unique<LookAtState>(character, player ? player->transform() : nullptr);
    _pausedState = std::make_unique<PauseState>();
}

void BalloonPatrolController::AddTransitions() {
    auto& machine = *_stateMachine;
    MoveToState* move = _moveState.get();
    LookAtWaypointTargetState* look = _lookState.get();
    // Two rules lead from walking to looking: being in range of the waypoint as the path judges
    // it, and the move state reporting arrival, added last.
    machine.AddTransition(move, look, [this] {
        PathingController* path = _pathingController.Get();
        return path && path->InRangeOfWaypoint(transform()->position());
    });
    machine.AddTransition(look, move, [this] { return IsDoneLooking(); });
    machine.AddAnyTransition(_lookAtPlayer.get(), [this] { return PlayerSpotted(); });
    machine.AddTransition(_lookAtPlayer.get(), _moveToExit.get(), [this] { return BalloonsPopped(); });
    machine.AddAnyTransition(_moveToExit.get(), [this] { return BalloonsCompleted(); });
    machine.AddTransition(move, look, [move] { return move->AtTarget(); });
}

void BalloonPatrolController::Tick() {
    // The machine keeps ticking during a pause, in its paused state, while awareness is held still
    // by the check below.
    if (_stateMachine && _stateMachine->CurrentState()) _stateMachine->Tick();
    BalloonHolder* holder = _balloonHolder.Get();
    // Filled up, it notices nothing more on its way out.
    if (holder && !holder->Full() && !_paused) {
        if (AwarenessController* awareness = _awareness.Get()) awareness->Tick();
    }
    if (CurrentState() == _moveToExit.get() && _moveToExit->AtTarget(kExitArrival)) {
        if (AwarenessController* awareness = _awareness.Get()) awareness->Reset();
        // Emptying the holder stops BalloonsCompleted from holding true, and it comes before
        // OnExit so that listeners meet a patroller already cleared.
        if (holder) holder->ClearBalloons();
        OnExit.Raise(this);
    }
}

// --- conditions ---

bool BalloonPatrolController::PlayerSpotted() {
    AwarenessController* awareness = _awareness.Get();
    if (!awareness || awareness->State() != AwarenessState::AWARE) return false;
    FieldOfViewDrawer* cone = awareness->FieldOfViewDrawer();
    // The enabled cone doubles as a once-only latch. It is switched off below, so later tests fail
    // here and PopAllBalloons is not started again for the same sighting.
    if (!cone || !cone->Enabled()) return false;
    _delayTimer = 0.0f;
    cone->Disable();
    if (BalloonHolder* holder = _balloonHolder.Get()) holder->PopAllBalloons();
    return true;
}

bool BalloonPatrolController::BalloonsCompleted() {
    BalloonHolder* holder = _balloonHolder.Get();
    if (!holder || !holder->Full()) return false;
    if (AwarenessController* awareness = _awareness.Get()) awareness->HideUi();
    SetNearestExit();
    return true;
}

bool BalloonPatrolController::BalloonsPopped() {
    BalloonHolder* holder = _balloonHolder.Get();
    if (holder && !holder->Balloons().empty()) return false;
    // The timer grows by one frame per test and must exceed the duration. With a duration of 2.0
    // and frames of 0.5 seconds, five tests bring it to 2.5 and the sixth passes.
    if (_delayTimer <= _delayDuration) {
        _delayTimer += static_cast<float>(engine::Time::deltaTime);
        return false;
    }
    SetNearestExit();
    return true;
}

bool BalloonPatrolController::IsDoneLooking() {
    if (!_lookState || !_lookState->IsDone) return false;
    // The path advances first, so the move state is given the new point before the machine
    // switches back to it.
    if (PathingController* path = _pathingController.Get()) path->SetToNextPathpoint();
    _moveState->UpdateTarget(CurrentPointTransform());
    return true;
}

void BalloonPatrolController::SetNearestExit() {
    BalloonAssaultMinigameManager* manager = _manager.Get();
    if (!manager || !_moveToExit) return;
    engine::Transform* nearest = nullptr;
    float best = 0.0f;
    const glm::vec3 here = transform()->position();
    for (const auto& ref : manager->Exits()) {
        engine::Transform* exit = ref.Get();
        if (!exit) continue;
        const float distance = glm::distance(here, exit->position());
        if (!nearest || distance < best) {
            nearest = exit;
            best = distance;
        }
    }
    // With no exit found, the state keeps the target it had.
    if (nearest) _moveToExit->UpdateTarget(nearest);
}

// --- run control ---

void BalloonPatrolController::Reset() {
    // Clears the balloons, awareness and movement but leaves the state machine as it stands; Init
    // is what rebuilds it.
    if (BalloonHolder* holder = _balloonHolder.Get()) holder->ClearBalloons();
    if (AwarenessController* awareness = _awareness.Get()) awareness->Reset();
    if (Movement* mover = Mover()) mover->Reset();
    _paused = false;
    _previousState = nullptr;
}

void BalloonPatrolController::Pause() {
    // A second tie-on started while the first meter closes pauses again: the state to come
    // back to is still the one from before the first pause.
    if (!_paused) _previousState = CurrentState();
    // The state to return to has to be read before this call, which makes the paused state the
    // current one.
    if (_stateMachine && _pausedState) _stateMachine->SetState(_pausedState.get());
    if (Movement* mover = Mover()) mover->Pause();
    _paused = true;
}

void BalloonPatrolController::Unpause() {
    if (Movement* mover = Mover()) {
        mover->Unpause();
        if (engine::NavMeshAgent* agent = mover->Agent()) agent->SetIsStopped(false);
    }
    // Without an earlier Pause there is no remembered state, so the machine stays where it is and
    // only the movement is released.
    if (_previousState && _stateMachine) _stateMachine->SetState(_previousState);
    _previousState = nullptr;
    _paused = false;
}

}  // namespace game
