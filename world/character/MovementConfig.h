#pragma once

#include "engine/animation/AnimatorOverrideController.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "world/character/MovementType.h"

namespace game {

/// A mover's two styles (the base one and a secondary dash, sneak or swim that may burn
/// energy), its energy bounds, and an optional animator override played while it is bound.
class MovementConfig : public engine::Asset {
public:
    MovementType* BaseMovement() const { return _baseMovement.Get(); }
    MovementType* SecondaryMovement() const { return _secondaryMovement.Get(); }
    bool UseEnergy() const { return _useEnergy; }
    engine::AnimatorOverrideController* OverrideAnimator() const { return _overrideAnimator.Get(); }
    float MaxEnergy() const { return _maxEnergy; }
    /// Energy per second.
    float RechargeRate() const { return _rechargeRate; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("_baseMovement", _baseMovement);
        f("_secondaryMovement", _secondaryMovement);
        f("_useEnergy", _useEnergy);
        f("_overrideAnimator", _overrideAnimator);
        f("MaxEnergy", _maxEnergy);
        f("RechargeRate", _rechargeRate);
    }

private:
    engine::AssetRef<MovementType> _baseMovement;
    engine::AssetRef<MovementType> _secondaryMovement;
    bool _useEnergy = false;
    engine::AssetRef<engine::AnimatorOverrideController> _overrideAnimator;
    float _maxEnergy = 100.0f;
    float _rechargeRate = 30.0f;
};

}  // namespace game
