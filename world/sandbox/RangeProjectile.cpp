/*
 * Narrows the hits handed to HandleHit to colliders whose own object carries a ThrowTarget, and
 * logs those without calling the base handler.
 */
#include "world/sandbox/RangeProjectile.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "world/throwing/ThrowTarget.h"

namespace game {

ENGINE_COMPONENT(RangeProjectile);

void RangeProjectile::HandleHit(engine::Collider& collider) {
    if (!collider.gameObject()->GetComponent<ThrowTarget>()) return;
    engine::Log::Info("'{}' blast hit target '{}'", gameObject()->name(), collider.gameObject()->name());
}

}  // namespace game
