#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "progression/customization/ItemSlotType.h"

#include <algorithm>
#include <vector>

namespace game {

class CustomizationItem;

/// One item slot of a character: what it wears, the instances attached for it, and the other
/// slots of the character to re-dress after it changes (by their place in the character's list).
struct EquippedItem {
    engine::AssetRef<game::ItemSlotType> ItemSlotType;

    engine::Ref<CustomizationItem> Item;
    engine::Ref<engine::Transform> Transform;
    engine::Ref<CustomizationItem> ReplaceItem;
    engine::Ref<engine::Transform> ReplacePartsTransform;
    std::vector<size_t> LinkedSlots;

    bool HasLinkedSlots() const { return !LinkedSlots.empty(); }
    void AddLink(size_t entry) {
        if (std::find(LinkedSlots.begin(), LinkedSlots.end(), entry) == LinkedSlots.end()) LinkedSlots.push_back(entry);
    }
    bool HasReplaceParts() const {
        game::ItemSlotType* slot = ItemSlotType.Get();
        return slot && slot->HasReplaceParts();
    }

    template <class F>
    void Fields(F& f) {
        f("ItemSlotType", ItemSlotType);
    }
};

}  // namespace game
