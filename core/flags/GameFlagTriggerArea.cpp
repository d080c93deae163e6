/*
 * Sets a bool flag when the player's collider enters the volume.
 */
#include "core/flags/GameFlagTriggerArea.h"

#include "core/game/PlayerTag.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(GameFlagTriggerArea);

void GameFlagTriggerArea::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag) || !Flag()) return;
    _writes.Write(*this, *Flag(), [this] {
        // Tested inside the callback, because the stored value may only arrive after the entry.
        if (Flag() && !Flag()->Value()) Flag()->Set(true);
    });
}

}  // namespace game
