/*
 * Answers the player's touch by raising two notifications; the handler here ignores what TakeBy
 * returns, while a derived class can use it to learn that the pickup was taken.
 */
#include "world/pickups/Pickup.h"

#include "core/game/PlayerTag.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(Pickup);

// Until this lookup, or on an object without a collider, Enable and Disable do nothing.
void Pickup::Awake() { _collider = gameObject()->GetComponent<engine::Collider>(); }

void Pickup::Enable() {
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(true);
}

void Pickup::Disable() {
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
}

void Pickup::Reset() { gameObject()->SetActive(true); }

void Pickup::OnTriggerEnter(engine::Collider& other) { TakeBy(other); }

bool Pickup::TakeBy(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return false;
    OnPickedUp.Invoke();
    PickedUp.Raise();
    return true;
}

}  // namespace game
