#pragma once

#include "core/audio/SFXDefinition.h"
#include "core/effects/VFXSpawn.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

/// A pick-up on the lawn that boosts the mower driving into it, once: it is gone for the rest
/// of the scene.
class MowerPowerUp : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_pickupEffect", _pickupEffect);
        f("_pickupSFX", _pickupSFX);
    }

private:
    engine::Ref<VFXSpawn> _pickupEffect;
    engine::AssetRef<SFXDefinition> _pickupSFX;
    bool _taken = false;
};

}  // namespace game
