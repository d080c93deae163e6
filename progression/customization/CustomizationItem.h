#pragma once

#include "engine/content/AssetRef.h"
#include "progression/customization/CustomizationObject.h"
#include "progression/customization/ItemSlotType.h"

namespace game {

/// A catalogue entry that dresses a model slot.
class CustomizationItem : public CustomizationObject {
public:
    ItemSlotType* SlotType() const { return _slotType.Get(); }
    /// The slot's soft price for the item's tier when it is paid in the soft currency, else the
    /// premium one; none (logged) without a slot or a price for the tier.
    const game::Cost* Cost() const override;

    template <class F>
    void Fields(F& f) {
        CustomizationObject::Fields(f);
        f("SlotType", _slotType);
    }

private:
    engine::AssetRef<ItemSlotType> _slotType;
};

}  // namespace game
