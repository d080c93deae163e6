/*
 * Destroys itself after a set life, or explodes on a collision. The blast passes each collider
 * found in a sphere to HandleHit, skipping those an earlier hit destroyed, then spawns the effect.
 * The object goes a short delay later.
 */
#include "world/throwing/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Register.h"

#include <vector>

namespace game {

ENGINE_COMPONENT(Projectile);

// The base hit does nothing; a derived projectile overrides it to affect what was caught.
void Projectile::HandleHit(engine::Collider&) {}

void Projectile::Start() { engine::Object::Destroy(gameObject(), _maxLife); }

void Projectile::OnCollisionEnter(const engine::Collision&) { Explode(); }

void Projectile::Explode() {
    std::vector<engine::Collider*> found = engine::Physics::OverlapSphere(transform()->position(), _explosionRadius);
    // A hit may destroy what else was caught.
    std::vector<engine::Ref<engine::Collider>> caught(found.begin(), found.end());
    for (auto& ref : caught) {
        if (engine::Collider* collider = ref.Get()) HandleHit(*collider);
    }
    if (VFXSpawn* effect = _explosionParciles.Get()) effect->SpawnVFX();
    engine::Object::Destroy(gameObject(), kAfterExplosionSeconds);
}

}  // namespace game
