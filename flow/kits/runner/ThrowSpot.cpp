/*
 * Activating a spot raises exactly one of its two events, chosen by IsStaticEvent, never both.
 */
#include "flow/kits/runner/ThrowSpot.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(ThrowSpot);

void ThrowSpot::Activate() {
    if (IsStaticEvent) {
        TriggerStatic.Raise(PrankelToThrow, transform());
    } else {
        Trigger.Raise(PrankelToThrow, transform());
    }
}

}  // namespace game
