/*
 * Runs a swimmer as a state machine with four states: swimming the path, looking at a waypoint's
 * target, fleeing and climbing out. Calls from outside steer it through flags and targets: Scare
 * sets Scared, Exit sets Exiting, Reset clears both, and the transitions read them. Init dresses
 * and places the swimmer and rebuilds the machine, so it serves every return to the water.
 */
#include "minigames/pin_pool/PoolSwimmerNpc.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/minigame/MinigameManager.h"

namespace game {

ENGINE_COMPONENT(PoolSwimmerNpc);

void PoolSwimmerNpc::Awake() { _character = gameObject()->GetComponent<game::Character>(); }

void PoolSwimmerNpc::OnDestroy() { ReleaseStates(); }

qvtools::statemachine::IState* PoolSwimmerNpc::CurrentState() const {
    return _stateMachine ? _stateMachine->CurrentState() : nullptr;
}

// Scared and Exiting are left as they are, so a swimmer brought back needs Reset too: with Scared
// alone still set, the fresh machine would go into flight.
void PoolSwimmerNpc::Init(PathingController* path, engine::Transform* spawn) {
    engine::Log::Info("Respawn");
    Path = path;
    Dress();
    Place(path, spawn);
    BuildStateMachine(path);
}

void PoolSwimmerNpc::Dress() {
    game::Character* character = _character.Get();
    if (!character) return;
    if (!_outfits.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(_outfits.size()));
        if (CharacterDefinition* outfit = _outfits[pick].Get()) character->SetOutfit(outfit);
    }
    // Exit binds the run settings to this same mover, so a returning swimmer needs the swim
    // settings bound again.
    if (Movement* mover = character->GetMovement(); mover && _swimConfig) mover->BindConfig(_swimConfig.Get());
}

void PoolSwimmerNpc::Place(PathingController* path, engine::Transform* spawn) {
    game::Character* character = _character.Get();
    Movement* mover = character ? character->GetMovement() : nullptr;
    if (!mover) return;
    // The spawn wins over the path's point; with neither, the swimmer stays where it is.
    if (spawn) {
        mover->Teleport(spawn->position(), transform()->rotation());
    } else if (Pathpoint* point = path ? path->CurrentPathpoint() : nullptr) {
        mover->Teleport(point->transform()->position(), transform()->rotation());
    }
}

void PoolSwimmerNpc::ReleaseStates() {
    // The flight's pause runs on the character and writes into the flee state: it must not
    // outlive the state it belongs to.
    if (_fleeState) _fleeState->StopRoutine();
    // The machine goes before the states, since it was given raw pointers to them.
    _stateMachine.reset();
    _swimState.reset();
    _lookAtState.reset();
    _fleeState.reset();
    _exitState.reset();
}

void PoolSwimmerNpc::BuildStateMachine(PathingController* path) {
    ReleaseStates();
    game::Character* character = _character.Get();
    using qvtools::statemachine::StateMachine;
    _stateMachine = std::make_unique<StateMachine>();
    _stateMachine->Debugging = true;
    _swimState = std::make_unique<MoveToWaypointState>(character, path);
    _lookAtState = std::make_unique<LookAtWaypointTargetState>(character, path);
    _fleeState = std::make_unique<FleeFromState>(*this, character);
    _exitState = std::make_unique<MoveToState>(character, transform(), true);

    // The check itself moves the path on once the current point is in range, so it must not be
    // called just to look.
    _stateMachine->AddTransition(_swimState.get(), _lookAtState.get(), [this] {
        if (!Path || !Path->InRangeOfWaypoint(transform()->position())) return false;
        Path->SetToNextPathpoint();
        return true;
    });
    _stateMachine->AddTransition(_lookAtState.get(), _swimState.get(), [this] { return _lookAtState->IsDone; });
    _stateMachine->AddTransition(_fleeState.get(), _swimState.get(), [this] { return _fleeState->Done(); });
    // Climbing out is reached from the flight alone, which fits Exit refusing a swimmer that is
    // not scared.
    _stateMachine->AddTransition(_fleeState.get(), _exitState.get(), [this] { return Exiting; });
    // Switching to the current state does nothing, so a swimmer already fleeing keeps its flight.
    _stateMachine->AddAnyTransition(_fleeState.get(), [this] { return Scared && !Exiting; });
    _stateMachine->AddTransition(_exitState.get(), _swimState.get(), [this] { return !Exiting; });
    _stateMachine->SetState(_swimState.get());
}

void PoolSwimmerNpc::Tick() {
    if (_stateMachine && _stateMachine->CurrentState()) _stateMachine->Tick();
    // This repeats on each Tick at the target until Exiting is cleared.
    if (Exiting && _exitState && _exitState->AtTarget(kExitReach)) OnExit.Raise(this);
}

void PoolSwimmerNpc::Scare(engine::Transform* scarer) {
    // A shout before the first Init finds no flight to start.
    if (!_fleeState) return;
    _fleeState->SetScarer(scarer);
    Scared = true;
}

void PoolSwimmerNpc::Exit(engine::Transform* exitTransform) {
    if (!Scared || !_exitState) return;
    // The exit state was built with the swimmer's own transform as a placeholder, so the real spot
    // has to be set before Exiting lets the machine enter it.
    _exitState->UpdateTarget(exitTransform);
    if (game::Character* character = _character.Get(); character && character->GetMovement() && _runConfig)
        character->GetMovement()->BindConfig(_runConfig.Get());
    Exiting = true;
    if (MinigameManager* run = MinigameManager::Instance.Get())
        run->AddScore(AwardPoints::AddMinor, transform(), StreakType::Add, 1.0f);
}

void PoolSwimmerNpc::Reset() {
    Scared = false;
    Exiting = false;
}

}  // namespace game
