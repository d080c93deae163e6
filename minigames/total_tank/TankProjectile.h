#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "world/throwing/Projectile.h"

#include <vector>

namespace game {

/// The tank's shell: its blast knocks down each target and hits each jeep it reaches once,
/// however many of their colliders it covers or however often it goes off.
class TankProjectile : public Projectile {
public:
    void HandleHit(engine::Collider& collider) override;

    const std::vector<engine::Ref<engine::Collider>>& AlreadyHit() const { return _alreadyHit; }

    template <class F>
    void Fields(F& f) {
        Projectile::Fields(f);
    }

private:
    bool Seen(const engine::Component* owner) const;

    std::vector<engine::Ref<engine::Collider>> _alreadyHit;
    /// The targets and jeeps already hit: a jeep of two colliders scores once.
    std::vector<engine::Ref<engine::Component>> _hitOwners;
};

}  // namespace game
