/*
 * Adds a fixed amount to an integer flag on each player entry.
 */
#include "core/flags/GameFlagTriggerAreaForIntFlags.h"

#include "core/game/PlayerTag.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(GameFlagTriggerAreaForIntFlags);

void GameFlagTriggerAreaForIntFlags::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag) || !Flag()) return;
    _writes.Write(*this, *Flag(), [this] {
        // Modify adds to the value current when this runs, such as a count just bound.
        if (Flag()) Flag()->Modify(_amount);
    });
}

}  // namespace game
