#include "core/flags/GameFlagTriggerArea.h"

#include "core/game/PlayerTag.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(GameFlagTriggerArea);

void GameFlagTriggerArea::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag) || !Flag() || Flag()->Value()) return;
    Flag()->Set(true);
}

}  // namespace game
