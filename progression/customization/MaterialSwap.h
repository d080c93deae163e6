#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "progression/customization/MaterialSlotType.h"

#include <string>

namespace game {

/// What one material of a part becomes on a rig: the material of the slot that claims its base
/// material, else its swap material, else the model's own. The colours and the texture mirror
/// the swap material's properties while a part is authored.
struct MaterialSwap {
    engine::AssetRef<engine::Material> SwapMaterial;
    std::string MaterialName;
    engine::Color BaseColor = engine::Color::Black();
    engine::Color DimColor = engine::Color::Black();
    engine::Color GradientColor = engine::Color::Black();
    engine::AssetRef<engine::Texture> Texture;
    /// The model's own material at this index.
    engine::AssetRef<engine::Material> BaseMaterial;
    /// The slot whose default material is the base material, or none.
    engine::AssetRef<game::MaterialSlotType> MaterialSlotType;
    bool OverwriteMaterial = false;

    game::MaterialSlotType* Slot() const;

    bool HasSwap() const { return SwapMaterial.Get() != nullptr; }
    bool IsMaterialSlot() const { return Slot() != nullptr; }
    bool MaterialSlotDisabled() const { return IsMaterialSlot() && !OverwriteMaterial; }
    bool ShowDuplicateButton() const { return !HasSwap() && !IsMaterialSlot() && BaseMaterial.Get(); }

    /// Authoring: re-bases the swap on a material and finds the slot that claims it.
    void UpdateBase(engine::Material* material);
    /// Authoring: reads the swap material's name, colours and texture.
    void SetProperties();
    /// Authoring: write one field back into the swap material.
    void UpdateBaseColor();
    void UpdateDimColor();
    void UpdateGradientColor();
    void UpdateTexture();

    template <class F>
    void Fields(F& f) {
        f("SwapMaterial", SwapMaterial);
        f("MaterialName", MaterialName);
        f("BaseColor", BaseColor);
        f("DimColor", DimColor);
        f("GradientColor", GradientColor);
        f("Texture", Texture);
        f("BaseMaterial", BaseMaterial);
        f("MaterialSlotType", MaterialSlotType);
        f("OverwriteMaterial", OverwriteMaterial);
    }
};

}  // namespace game
