/*
 * Holds what the NPC controllers share: the references found in Awake, and a Tick that does
 * nothing until a subclass's Init has built a machine with a state.
 */
#include "world/npc/PrankelStateMachineController.h"

#include "engine/Log.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"

namespace game {

void PrankelStateMachineController::Awake() {
    _character = gameObject()->GetComponent<game::Character>();
    _player = engine::FindObjectOfType<game::Player>();
}

void PrankelStateMachineController::Tick() {
    if (_stateMachine && _stateMachine->CurrentState()) _stateMachine->Tick();
}

void PrankelStateMachineController::Trigger() {
    engine::Log::Info("Trigger");
    ShouldTrigger = true;
}

}  // namespace game
