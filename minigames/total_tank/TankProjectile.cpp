/*
 * Filters blast hits twice, first by collider and then by the target or jeep that owns it. The
 * base handling therefore runs once for each new collider, while the owner's Hit runs once per
 * shell: a jeep with two colliders passes the first filter twice and the second once.
 */
#include "minigames/total_tank/TankProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "minigames/total_tank/Jeep.h"
#include "minigames/total_tank/TankTarget.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(TankProjectile);

bool TankProjectile::Seen(const engine::Component* owner) const {
    return std::any_of(_hitOwners.begin(), _hitOwners.end(), [&](const auto& ref) { return ref.Get() == owner; });
}

void TankProjectile::HandleHit(engine::Collider& collider) {
    const bool known = std::any_of(_alreadyHit.begin(), _alreadyHit.end(), [&](const auto& ref) { return ref.Get() == &collider; });
    if (known) return;
    _alreadyHit.emplace_back(&collider);
    Projectile::HandleHit(collider);
    // The nearest owner is sought up the parents, and a target takes precedence over a jeep.
    if (TankTarget* target = collider.gameObject()->GetComponentInParent<TankTarget>()) {
        if (Seen(target)) return;
        _hitOwners.emplace_back(target);
        target->Hit();
    } else if (Jeep* jeep = collider.gameObject()->GetComponentInParent<Jeep>()) {
        if (Seen(jeep)) return;
        _hitOwners.emplace_back(jeep);
        jeep->Hit();
    }
}

}  // namespace game
