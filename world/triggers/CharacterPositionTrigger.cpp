/*
 * UpdatePositions is static, so a player-tagged collider entering any one zone reaches the same
 * subscribers, with that zone's list.
 */
#include "world/triggers/CharacterPositionTrigger.h"

#include "core/game/PlayerTag.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "world/character/Character.h"

namespace game {

ENGINE_COMPONENT(CharacterPositionTrigger);

void CharacterPositionTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) UpdatePositions.Raise(_positions);
}

}  // namespace game
