/*
 * Drives one guard through patrol, look, investigate, chase and catch. Init builds the states,
 * wires the transitions and enters patrol; until then Tick has no machine to advance. Noise
 * arrives through Alert as a flag that HeardNoise uses up later, while awareness of the player is
 * read from the meter at each check. The caught event is shared by the guards, so one guard's
 * catch sends every enabled guard with a machine back to patrol and holds its meter still for a
 * while.
 */
#include "minigames/hide_and_seek/HideAndSeekNpcController.h"

#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "minigames/hide_and_seek/HidingSpot.h"

#include <glm/geometric.hpp>

namespace game {

ENGINE_COMPONENT(HideAndSeekNpcController);

namespace {

constexpr float kHidingCalm = 15.0f;
constexpr float kCatchMoveDelay = 1.0f;

}  // namespace

void HideAndSeekNpcController::Awake() {
    _character = gameObject()->GetComponent<game::Character>();
    _pathingController = gameObject()->GetComponent<PathingController>();
    _player = engine::FindObjectOfType<game::Player>();
}

void HideAndSeekNpcController::OnEnable() {
    _caughtSubscription = CaughtPlayer.Subscribe(this, [this](HideAndSeekNpcController* catcher) { OnPlayerCaught(catcher); });
    // The meter's alerts are heard from the first enable on, also while the guard is off.
    if (!_alertedSubscription.IsActive()) {
        if (AwarenessController* awareness = _awareness.Get())
            _alertedSubscription = awareness->Alerted.Subscribe(this, [this] { Alert(); });
    }
}

// Only the catch subscription goes. The alert subscription stays until OnDestroy, so an alert can
// still set the flag on a disabled guard.
void HideAndSeekNpcController::OnDisable() { _caughtSubscription.Reset(); }

void HideAndSeekNpcController::OnDestroy() {
    ExitCurrentState();
    _alertedSubscription.Reset();
}

// --- the machine ---

void HideAndSeekNpcController::Init() {
    AwarenessController* awareness = _awareness.Get();
    if (awareness) awareness->SetTarget(_player.Get());
    // An alert from before the run, perhaps heard while the guard was off, must not send it
    // investigating on its first tick.
    _alerted = false;

    // The old machine refers to the old states by plain pointer, so it has to be left and dropped
    // before BuildStates replaces them.
    ExitCurrentState();
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    // Subscribed before the first SetState, so that entering patrol is recorded in CurrentState
    // too.
    _stateChanged = _stateMachine->OnStateChanged.Subscribe(this, [this](qvtools::statemachine::IState* state) { HandleStateChanged(state); });
    _stateMachine->Debugging = Debugging;
    BuildStates();
    AddTransitions();

    // Patrol asks for its path point as soon as it is entered, so the point must be chosen before
    // SetState.
    if (PathingController* path = _pathingController.Get()) path->SetRandomWaypoint();
    _stateMachine->SetState(_patrolState.get());
}

void HideAndSeekNpcController::ExitCurrentState() {
    if (!_stateMachine) return;
    // Dropping the machine alone would skip the state's exit, and with it the stopping of the
    // mover and the release of subscriptions.
    if (qvtools::statemachine::IState* current = _stateMachine->CurrentState()) current->OnExit();
    _stateChanged.Reset();
    _stateMachine.reset();
}

void HideAndSeekNpcController::BuildStates() {
    game::Character* character = _character.Get();
    game::Player* player = _player.Get();
    _patrolState = std::make_unique<hide_and_seek::PatrolState>(character, _pathingController.Get());
    _lookState = std::make_unique<hide_and_seek::LookAtWaypointTargetState>(*this);
    _investigateState = std::make_unique<hide_and_seek::InvestigateState>(_awareness.Get(), character);
    // Without a player the chase gets no target, and its tick then does nothing.
    _chaseState = std::make_unique<hide_and_seek::ChaseState>(player ? player->transform() : nullptr, character);
    _catchState = std::make_unique<hide_and_seek::CatchState>(*this, _catchResetTime);
}

void HideAndSeekNpcController::AddTransitions() {
    auto& machine = *_stateMachine;
    auto* patrol = _patrolState.get();
    auto* look = _lookState.get();
    auto* investigate = _investigateState.get();
    auto* chase = _chaseState.get();
    auto* caught = _catchState.get();
    // Open from any state, but HeardNoise refuses during a chase or a catch, so a noise cannot
    // pull the guard off the player.
    machine.AddAnyTransition(investigate, [this] { return HeardNoise(); });
    machine.AddTransition(patrol, look, [this] {
        PathingController* path = _pathingController.Get();
        return path && path->InRangeOfWaypoint(transform()->position());
    });
    machine.AddTransition(look, patrol, [look] { return look->IsDone; });
    machine.AddTransition(investigate, patrol, [investigate] { return investigate->IsFinished; });
    machine.AddTransition(investigate, chase, [this] { return Aware(); });
    machine.AddTransition(patrol, chase, [this] { return Aware(); });
    machine.AddTransition(look, chase, [this] { return Aware(); });
    // Being close is not enough: a player inside a hiding spot is out of reach even at zero
    // distance.
    machine.AddTransition(chase, caught, [this] { return Aware() && !HidingSpot::CurrentHidingSpot && PlayerInReach(); });
    machine.AddTransition(caught, patrol, [this, caught] {
        AwarenessController* awareness = _awareness.Get();
        Movement* mover = _character ? _character->GetMovement() : nullptr;
        // The reset time must be over, the meter back at UNAWARE and the mover free of its delay.
        // A guard without a meter never passes, while one without a mover skips that last
        // condition.
        return caught->IsFinished() && awareness && awareness->State() == AwarenessState::UNAWARE && !(mover && mover->MoveDelay());
    });
    machine.AddTransition(chase, investigate, [this] { return PlayerHiding(); });
}

void HideAndSeekNpcController::HandleStateChanged(qvtools::statemachine::IState*) {
    // A catch switches to patrol inside its own entry, so the change raised last may name a
    // state already left: record where the machine actually is.
    qvtools::statemachine::IState* current = _stateMachine ? _stateMachine->CurrentState() : nullptr;
    CurrentState = current ? current->ToString() : std::string();
}

void HideAndSeekNpcController::Tick() {
    if (_stateMachine && _stateMachine->CurrentState()) _stateMachine->Tick();
    // After a catch the meter rests: with a reset time of 2 s, a catch at 40.0 keeps it from
    // ticking until the time is past 42.0. The state machine goes on meanwhile.
    if (engine::Time::time > _awarenessTimer) {
        if (AwarenessController* awareness = _awareness.Get()) awareness->Tick();
    }
}

// --- conditions ---

bool HideAndSeekNpcController::InChaseOrCatch() const {
    qvtools::statemachine::IState* current = _stateMachine ? _stateMachine->CurrentState() : nullptr;
    return current && (current == _chaseState.get() || current == _catchState.get());
}

bool HideAndSeekNpcController::Aware() const {
    AwarenessController* awareness = _awareness.Get();
    return awareness && awareness->State() == AwarenessState::AWARE;
}

bool HideAndSeekNpcController::PlayerInReach() const {
    game::Player* player = _player.Get();
    return player && glm::distance(player->transform()->position(), transform()->position()) <= _catchRadius;
}

bool HideAndSeekNpcController::HeardNoise() {
    // The flag is left standing during a chase or catch, so a noise heard then is answered once
    // the guard is back in another state.
    if (InChaseOrCatch() || !_alerted) return false;
    _alerted = false;
    return true;
}

// This condition also acts: when it holds, the guard reacts and its meter is calmed. That fits a
// transition, which leaves the chase once it is true; calling it merely to ask would repeat both
// effects.
bool HideAndSeekNpcController::PlayerHiding() {
    if (!HidingSpot::CurrentHidingSpot) return false;
    if (game::Character* character = _character.Get()) character->BadReaction();
    if (AwarenessController* awareness = _awareness.Get()) awareness->Calm(kHidingCalm);
    return true;
}

// --- catching ---

void HideAndSeekNpcController::Catch() {
    if (engine::Animator* animator = gameObject()->GetComponent<engine::Animator>()) animator->SetTrigger("Interaction");
    game::Character* character = _character.Get();
    Movement* mover = character ? character->GetMovement() : nullptr;
    if (mover) {
        mover->StopAgent();
        if (game::Player* player = _player.Get()) mover->RotateTowardsTarget(player->transform()->position());
        mover->SetMoveDelay(kCatchMoveDelay);
    }
    if (character) character->Grab();
    // Raised last, because this guard's own handler may switch it to patrol at once. Stopping,
    // turning and setting the delay afterwards would disturb the patrol that had just begun.
    CaughtPlayer.Raise(this);
}

void HideAndSeekNpcController::OnPlayerCaught(HideAndSeekNpcController*) {
    _awarenessTimer = engine::Time::time + _awarenessResetTime;
    // The catcher is not singled out: guards that were only chasing or investigating lose their
    // awareness as well.
    if (AwarenessController* awareness = _awareness.Get()) awareness->Reset();
    if (_stateMachine) _stateMachine->SetState(_patrolState.get());
}

// Only notes the noise; the machine acts on it when it next checks HeardNoise. Several alerts
// before that count as one.
void HideAndSeekNpcController::Alert() { _alerted = true; }

// --- run control ---

void HideAndSeekNpcController::Reset() {
    if (Movement* mover = _character ? _character->GetMovement() : nullptr) mover->Reset();
}

void HideAndSeekNpcController::Pause(bool paused) {
    if (Movement* mover = _character ? _character->GetMovement() : nullptr) mover->Pause(paused);
}

}  // namespace game
