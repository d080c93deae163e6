/*
 * Turns trigger contacts into the Entered and Exited events, ignoring colliders without the player
 * tag and passing this spot to the listeners.
 */
#include "minigames/balloon_assault/PrankelSpawn.h"

#include "core/game/PlayerTag.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(PrankelSpawn);

void PrankelSpawn::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) Entered.Raise(this);
}

void PrankelSpawn::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) Exited.Raise(this);
}

}  // namespace game
