/*
 * Gives an item slot its authoring helpers: key lists from its two part maps, the toggle's label
 * and colour, and empty price tables.
 */
#include "progression/customization/ItemSlotType.h"

#include "engine/serialization/Register.h"
#include "progression/customization/CustomizationItem.h"

namespace game {

ENGINE_ASSET(ItemSlotType);

namespace {

// Keys come out sorted, as std::map keeps them, and include those whose item is unset.
std::vector<std::string> Keys(const ItemSlotType::ItemMap& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& [key, item] : map) keys.push_back(key);
    return keys;
}

}  // namespace

ItemSlotType* ItemSlotType::SlotOverride() const { return _slotOverride.Get(); }

std::vector<std::string> ItemSlotType::ReplacePartTypes() const { return Keys(_replaceParts); }

std::vector<std::string> ItemSlotType::OverrideOptionTypes() const { return Keys(_overrideOptions); }

// The label names what a press would do, while the colour shows the present state.
std::string ItemSlotType::ButtonName() const {
    return _hasReplaceParts ? "Disable Replace Parts" : "Enable Replace Parts";
}

engine::Color ItemSlotType::GetButtonColor() const {
    return _hasReplaceParts ? engine::Color{0.0f, 1.0f, 0.6f, 1.0f} : engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
}

void ItemSlotType::ResetPrices() {
    _softPrices.clear();
    _premiumPrices.clear();
    // The constructor relies on this list to give every tier a price, so a new tier must be added
    // here. Calling it later discards authored prices.
    for (PriceTier tier : {PriceTier::TierOne, PriceTier::TierTwo, PriceTier::TierThree}) {
        _softPrices[tier] = Cost();
        _premiumPrices[tier] = Cost();
    }
}

}  // namespace game
