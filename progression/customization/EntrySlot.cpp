/*
 * Finds an entry's slot by testing its runtime type, item first and then option, so callers can
 * hold any entry by its base class.
 */
#include "progression/customization/EntrySlot.h"

#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"

namespace game {

const SlotType* EntrySlot(const CustomizationObject& entry) {
    if (auto* item = dynamic_cast<const CustomizationItem*>(&entry)) return item->SlotType();
    if (auto* option = dynamic_cast<const CustomizationOption*>(&entry)) return option->SlotType();
    return nullptr;
}

}  // namespace game
