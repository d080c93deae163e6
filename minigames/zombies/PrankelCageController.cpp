/*
 * Runs a caged Prankel through three states: idle, walking to its target, laughing. Init builds
 * the states and the machine that links them, and Tick drives it. The door's opened event pays the
 * score on its own path, while the machine polls CheckDoorOpen, which also needs the doorway clear
 * according to the trigger callbacks.
 */
#include "minigames/zombies/PrankelCageController.h"

#include "core/game/PlayerTag.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"

namespace game {

ENGINE_COMPONENT(PrankelCageController);

// The agent stays off while the Prankel is caged; CheckDoorOpen turns it on.
void PrankelCageController::Start() { SetAgentEnabled(false); }

void PrankelCageController::OnEnable() {
    if (Openable* door = _door.Get()) _doorOpened = door->OnDoorOpened.Subscribe(this, [this] { AddScore(); });
}

void PrankelCageController::OnDisable() { _doorOpened.Reset(); }

void PrankelCageController::SetAgentEnabled(bool enabled) {
    game::Character* character = _character.Get();
    Movement* mover = character ? character->GetMovement() : nullptr;
    if (engine::NavMeshAgent* agent = mover ? mover->Agent() : nullptr) agent->SetEnabled(enabled);
}

void PrankelCageController::Init() {
    game::Character* character = _character.Get();
    if (character) character->transform()->SetPosition(transform()->position());
    if (Openable* door = _door.Get()) door->Reset();
    game::Player* player = Player();
    _idleState = std::make_unique<IdleState>(character, player ? player->transform() : nullptr);
    _moveState = std::make_unique<MoveToState>(character, _targetPosition.Get(), false);
    _laughState = std::make_unique<ReactionState>(character, CharacterReaction::Laugh, kLaughMoveDelay);
    auto machine = std::make_unique<qvtools::statemachine::StateMachine>();
    machine->AddTransition(_idleState.get(), _moveState.get(), [this] { return CheckDoorOpen(); });
    machine->AddTransition(_moveState.get(), _laughState.get(), [this] { return _moveState->AtTarget(); });
    // The machine gets raw state pointers, so the unique_ptr members must outlive its use of them.
    _stateMachine = std::move(machine);
    _stateMachine->SetState(_idleState.get());
}

void PrankelCageController::Tick() {
    PrankelStateMachineController::Tick();
    game::Character* character = _character.Get();
    game::Player* player = Player();
    Movement* mover = character ? character->GetMovement() : nullptr;
    // Runs after the state's own tick and in whichever state is current, so the Prankel turns to
    // the player even while walking.
    if (mover && player) mover->RotateTowardsTarget(player->transform()->position());
}

void PrankelCageController::AddScore() {
    if (MinigameManager* manager = MinigameManager::Instance.Get())
        manager->AddScore(AwardPoints::AddMajor, _targetPosition.Get(), StreakType::Add, 1.0f);
}

// A condition with side effects: each call that returns true enables the agent and raises
// PrankelSaved again. It is meant for the idle transition, where a true result leaves idle. With
// the door open but the player in the doorway it returns false and changes nothing.
bool PrankelCageController::CheckDoorOpen() {
    Openable* door = _door.Get();
    if (!door || !door->IsOpen() || _playerAtDoor) return false;
    SetAgentEnabled(true);
    PrankelSaved.Raise(this);
    return true;
}

void PrankelCageController::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) _playerAtDoor = true;
}

void PrankelCageController::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) _playerAtDoor = false;
}

}  // namespace game
