#pragma once

#include "world/throwing/Projectile.h"

namespace game {

/// Test-scene glue: the test zone launcher's shell, which logs the throw targets its blast
/// catches (the target practice minigame's own projectile replaces it).
class RangeProjectile : public Projectile {
public:
    void HandleHit(engine::Collider& collider) override;
};

}  // namespace game
