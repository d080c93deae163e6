#pragma once

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/render/Material.h"

namespace game {

/// The heavy half of a catalogue option, loaded when first needed: its material.
class CustomizationOptionData : public engine::Asset {
public:
    engine::Material* Material() const { return _material.Get(); }
    void SetMaterial(engine::Material* material) { _material = material; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("Material", _material);
    }

private:
    engine::AssetRef<engine::Material> _material;
};

}  // namespace game
