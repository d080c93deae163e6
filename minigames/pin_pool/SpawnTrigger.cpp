/*
 * Stores itself in a shared static reference when the player enters, so the newest entry replaces
 * the last and leaving changes nothing.
 */
#include "minigames/pin_pool/SpawnTrigger.h"

#include "core/game/PlayerTag.h"
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(SpawnTrigger);

void SpawnTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    engine::Log::Info("{} Active", gameObject()->name());
    Active = this;
}

}  // namespace game
