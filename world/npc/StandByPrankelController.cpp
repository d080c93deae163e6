/*
 * Builds a machine with a single idle state, which gets the player's transform or null.
 */
#include "world/npc/StandByPrankelController.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(StandByPrankelController);

void StandByPrankelController::Init() {
    // Replacing the machine first drops the old one before the state it points at.
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    _idleState = std::make_unique<IdleState>(Character(), Player() ? Player()->transform() : nullptr);
    _stateMachine->SetState(_idleState.get());
}

}  // namespace game
