/*
 * Turns a trigger volume into out of bounds: a ball component on the entering object itself is
 * told to remove itself.
 */
#include "flow/kits/golf/GolfballKillZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "flow/kits/golf/GolfBall.h"

namespace game {

ENGINE_COMPONENT(GolfballKillZone);

void GolfballKillZone::OnTriggerEnter(engine::Collider& other) {
    if (GolfBall* ball = other.gameObject()->GetComponent<GolfBall>()) ball->Remove(kRemoveDelay);
}

}  // namespace game
