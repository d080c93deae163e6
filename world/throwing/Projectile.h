#pragma once

#include "core/effects/VFXSpawn.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace game {

/// A fired projectile that explodes on whatever it hits: everything within its blast radius
/// is handed to HandleHit, which the minigames' projectiles override. It goes 0.2 s after an
/// explosion, or at the end of its life.
class Projectile : public engine::Component {
public:
    static constexpr float kAfterExplosionSeconds = 0.2f;

    /// One collider caught in the blast.
    virtual void HandleHit(engine::Collider& collider);

    float ExplosionRadius() const { return _explosionRadius; }
    /// Seconds from its start to its end; one with none goes the frame after it is fired.
    float MaxLife() const { return _maxLife; }

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_explosionParciles", _explosionParciles);
        f("_maxLife", _maxLife);
        f("_explosionRadius", _explosionRadius);
    }

private:
    void Explode();

    engine::Ref<VFXSpawn> _explosionParciles;
    float _maxLife = 0.0f;
    float _explosionRadius = 0.0f;
};

}  // namespace game
