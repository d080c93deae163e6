/*
 * Adds the zone's modifier to a throw target on entry and removes it on exit, after the base
 * trigger handling.
 */
#include "minigames/tp_swish/BonusPointsTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "world/throwing/ThrowTarget.h"

namespace game {

ENGINE_COMPONENT(BonusPointsTrigger);

void BonusPointsTrigger::OnTriggerEnter(engine::Collider& other) {
    TriggerEvent::OnTriggerEnter(other);
    // The zone's own object is the key that the exit uses for removal. Only the collider's own
    // object is searched, not its parents.
    if (ThrowTarget* target = other.gameObject()->GetComponent<ThrowTarget>()) target->AddPointModifier(gameObject(), _modifier);
}

void BonusPointsTrigger::OnTriggerExit(engine::Collider& other) {
    TriggerEvent::OnTriggerExit(other);
    if (ThrowTarget* target = other.gameObject()->GetComponent<ThrowTarget>()) target->RemoveModifier(gameObject());
}

}  // namespace game
