#pragma once

#include "engine/content/AssetRef.h"
#include "engine/render/Material.h"
#include "progression/customization/SlotType.h"

#include <string>

namespace game {

/// A slot that takes a material (skin or hair colour). Part materials equal to its default
/// material belong to it: the rig paints them with the slot's chosen option.
class MaterialSlotType : public SlotType {
public:
    engine::Material* DefaultMaterial() const { return _defaultMaterial.Get(); }
    /// Authoring only: the model (a prefab key) whose first material marks the slot.
    const std::string& PreviewMesh() const { return _previewMesh; }

    /// Authoring: the default material becomes the preview model's first material (none
    /// without a preview model).
    void SetDefaultMaterial();

    template <class F>
    void Fields(F& f) {
        SlotType::Fields(f);
        f("_previewMesh", _previewMesh);
        f("DefaultMaterial", _defaultMaterial);
    }

private:
    std::string _previewMesh;
    engine::AssetRef<engine::Material> _defaultMaterial;
};

}  // namespace game
