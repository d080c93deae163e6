#pragma once

#include "engine/content/AssetRef.h"
#include "progression/customization/CustomizationObject.h"
#include "progression/customization/MaterialSlotType.h"

namespace game {

/// A catalogue entry that colours a material slot.
class CustomizationOption : public CustomizationObject {
public:
    MaterialSlotType* SlotType() const { return _slotType.Get(); }

    template <class F>
    void Fields(F& f) {
        CustomizationObject::Fields(f);
        f("SlotType", _slotType);
    }

private:
    engine::AssetRef<MaterialSlotType> _slotType;
};

}  // namespace game
