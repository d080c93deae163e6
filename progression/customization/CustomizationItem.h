#pragma once

#include "engine/content/AssetRef.h"
#include "progression/customization/CustomizationObject.h"
#include "progression/customization/ItemSlotType.h"

namespace game {

/// A catalogue entry that dresses a model slot.
class CustomizationItem : public CustomizationObject {
public:
    ItemSlotType* SlotType() const { return _slotType.Get(); }

    template <class F>
    void Fields(F& f) {
        CustomizationObject::Fields(f);
        f("SlotType", _slotType);
    }

private:
    engine::AssetRef<ItemSlotType> _slotType;
};

}  // namespace game
