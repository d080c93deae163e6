/*
 * Carries three serialized references for other code to read, while its charge and tick methods
 * are fixed stubs. TotalTankDescrution binds the two charge queries to its button and calls the
 * tick on each gameplay step.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "world/character/BaseMovement.h"
#include "world/resources/Resource.h"
#include "world/throwing/Shoot.h"

namespace game {

/// The older gallery's tank: it never charges nor shoots, so its charge button stays off.
class Tank : public engine::Component {
public:
    bool CanShoot() const { return false; }
    float ChargeAmount() const { return 0.0f; }
    void Tick() {}

    // Null while the reference is unset, as with the two getters below.
    BaseMovement* Movement() const { return _baseMovement.Get(); }
    game::Shoot* ShootAbility() const { return _shoot.Get(); }
    game::Resource* Ammo() const { return _resource.Get(); }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        // These keys differ from the member names, so renaming a member must leave them alone.
        f("baseMovement", _baseMovement);
        f("Shoot", _shoot);
        f("Resource", _resource);
    }

private:
    engine::Ref<BaseMovement> _baseMovement;
    engine::Ref<game::Shoot> _shoot;
    engine::Ref<game::Resource> _resource;
};

}  // namespace game
