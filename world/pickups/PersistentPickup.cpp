/*
 * Adds memory to a pickup: a touch marks the shared record if one is bound, or else sets a flag
 * that Bind later carries into the record. Bind then hides a collected object, and Reset clears
 * both places before the base shows it again.
 */
#include "world/pickups/PersistentPickup.h"

#include "core/save/UniqueKey.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

#include <utility>

namespace game {

ENGINE_COMPONENT(PersistentPickup);

std::string PersistentPickup::Key() const {
    const std::string& name = gameObject()->name();
    if (const UniqueKey* key = gameObject()->GetComponentInParent<UniqueKey>()) return key->Id() + " - " + name;
    return "ERROR- " + transform()->root()->gameObject()->name() + " - " + name;
}

void PersistentPickup::Bind(std::shared_ptr<CollectibleData> record) {
    // With a null record the remembered touch survives for a later bind, because the record is
    // tested before the exchange clears it.
    _data = std::move(record);
    // Taken before the save was bound: the sock is gone now, so it must stay gone next launch.
    if (_data && std::exchange(_takenWhileUnbound, false)) _data->Collected = true;
    if (Collected()) gameObject()->SetActive(false);
}

void PersistentPickup::Reset() {
    if (_data) _data->Collected = false;
    _takenWhileUnbound = false;
    Pickup::Reset();
}

void PersistentPickup::OnTriggerEnter(engine::Collider& other) {
    if (!TakeBy(other)) return;
    if (_data) {
        _data->Collected = true;
    } else {
        _takenWhileUnbound = true;
    }
}

}  // namespace game
