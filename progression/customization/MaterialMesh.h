#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "progression/customization/MaterialSlotType.h"

#include <vector>

namespace game {

class CustomizationItem;
class CustomizationOption;

/// One material slot of a character: the option it shows, the body mesh painted with it, and
/// the items whose parts use the slot's material.
struct MaterialMesh {
    engine::AssetRef<MaterialSlotType> SlotType;
    engine::Ref<engine::SkinnedMeshRenderer> Mesh;

    engine::Ref<CustomizationOption> SelectedOption;
    std::vector<engine::Ref<CustomizationItem>> ItemsWithMaterial;

    template <class F>
    void Fields(F& f) {
        f("SlotType", SlotType);
        f("Mesh", Mesh);
    }
};

}  // namespace game
