#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "progression/customization/ItemSlotType.h"
#include "progression/customization/MaterialSlotType.h"
#include "progression/customization/StoreSlotButton.h"

#include <vector>

namespace game {

/// One item slot of the character select menu: the colours it offers beside its items, the
/// camera that frames it, and the button made for it.
struct StoreOption {
    engine::AssetRef<ItemSlotType> SlotType;
    std::vector<engine::AssetRef<MaterialSlotType>> MaterialSlotTypes;
    engine::Ref<engine::VirtualCamera> VirtualCamera;
    /// Made when the menu wakes.
    engine::Ref<StoreSlotButton> Button;

    template <class F>
    void Fields(F& f) {
        f("SlotType", SlotType);
        f("MaterialSlotTypes", MaterialSlotTypes);
        f("VirtualCamera", VirtualCamera);
    }
};

}  // namespace game
