#include "world/triggers/MovementTypeTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "world/character/Movement.h"

namespace game {

ENGINE_COMPONENT(MovementTypeTrigger);

void MovementTypeTrigger::OnTriggerEnter(engine::Collider& other) {
    TriggerEvent::OnTriggerEnter(other);
    if (!other.CompareTag(kPlayerTag)) return;
    // A collider tagged "Player" without a mover (a prop the player carries) changes nothing.
    Movement* movement = other.gameObject()->GetComponent<Movement>();
    if (!movement) return;
    _movement = movement;
    movement->BindConfig(_movementType.Get());
    _active = true;
}

void MovementTypeTrigger::OnTriggerExit(engine::Collider& other) {
    TriggerEvent::OnTriggerExit(other);
    if (!other.CompareTag(kPlayerTag) || !_movement) return;
    // Only the mover the zone switched goes back; a prop leaving leaves the player as it is.
    if (other.gameObject()->GetComponent<Movement>() != _movement.Get()) return;
    Restore();
}

void MovementTypeTrigger::OnDisable() {
    if (_active) Restore();
}

void MovementTypeTrigger::Restore() {
    if (Movement* movement = _movement.Get()) movement->ResetConfig();
    _movement.Reset();
    _active = false;
}

}  // namespace game
