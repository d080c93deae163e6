/*
 * Works out what an item costs, which model data it uses and which other items stand in for it or
 * come with it. Prices and related items are found by looking the item's own tier and keys up in
 * its slot's tables; model, bones and styles all go through LoadedData. A missing link ends in
 * null or a shared empty list.
 */
#include "progression/customization/CustomizationItem.h"

#include "engine/Log.h"
#include "engine/serialization/EnumNames.h"
#include "engine/serialization/Register.h"

#include <algorithm>

namespace game {

ENGINE_ASSET(CustomizationItem);

namespace {

// These outlive every call, because BoneNames and MeshStyles return references and need something
// to refer to when there are no data.
const std::vector<std::string> kNoNames;
const std::vector<MeshStyle> kNoStyles;

CustomizationItem* ValueAt(const ItemSlotType::ItemMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.Get();
}

bool IsValueOf(const ItemSlotType::ItemMap& map, const CustomizationItem* item) {
    return std::any_of(map.begin(), map.end(), [item](const auto& entry) { return entry.second.Get() == item; });
}

}  // namespace

const game::Cost* CustomizationItem::Cost() const {
    ItemSlotType* slot = SlotType();
    if (!slot) {
        engine::Log::Error("Customization item '{}' has no slot, so no price", Key());
        return nullptr;
    }
    // Only Soft selects the soft table. Free and Hidden items also read the premium one, so a
    // price returned here does not mean it should be shown; HideCost decides that.
    const auto& table = CurrencyType() == CurrencyType::Soft ? slot->SoftPrices() : slot->PremiumPrices();
    auto it = table.find(PriceTier());
    if (it == table.end()) {
        engine::Log::Error("The slot '{}' has no price for {}, which item '{}' asks for", slot->Key(),
                           engine::EnumName(PriceTier()), Key());
        return nullptr;
    }
    return &it->second;
}

CustomizationItemData* CustomizationItem::LoadedData() const { return _data.Get(); }

engine::GameObject* CustomizationItem::ItemModel() const {
    CustomizationItemData* data = LoadedData();
    return data ? data->ItemModel() : nullptr;
}

const std::vector<std::string>& CustomizationItem::BoneNames() const {
    CustomizationItemData* data = LoadedData();
    return data ? data->BoneNames() : kNoNames;
}

const std::vector<MeshStyle>& CustomizationItem::MeshStyles() const {
    CustomizationItemData* data = LoadedData();
    return data ? data->MeshStyles() : kNoStyles;
}

CustomizationItem* CustomizationItem::ReplacePart() const {
    ItemSlotType* slot = SlotType();
    if (!slot || !slot->HasReplaceParts() || slot->ReplaceParts().empty()) return nullptr;
    return ValueAt(slot->ReplaceParts(), _showBody);
}

CustomizationItem* CustomizationItem::OverrideItem() const {
    ItemSlotType* slot = SlotType();
    if (!slot || !slot->SlotOverride() || slot->OverrideOptions().empty() || _overridePart.empty()) return nullptr;
    return ValueAt(slot->OverrideOptions(), _overridePart);
}

// False for an item that is itself one of the slot's replace parts. ReplacePart makes no such
// test.
bool CustomizationItem::HasReplacementParts() const {
    ItemSlotType* slot = SlotType();
    return slot && slot->HasReplaceParts() && !slot->ReplaceParts().empty() && !IsValueOf(slot->ReplaceParts(), this);
}

bool CustomizationItem::HasOverrideParts() const {
    ItemSlotType* slot = SlotType();
    return slot && slot->SlotOverride() && !slot->OverrideOptions().empty() && !IsValueOf(slot->OverrideOptions(), this);
}

void CustomizationItem::Validate() {
    // Passing this check guarantees a slot and a non-empty map, which the calls below rely on.
    if (!HasReplacementParts()) return;
    const auto& parts = SlotType()->ReplaceParts();
    // An empty or blank key, or one absent from the map, is replaced; a key the map knows is kept.
    if (_showBody.find_first_not_of(" \t") == std::string::npos || !parts.count(_showBody)) {
        _showBody = parts.begin()->first;
    }
}

}  // namespace game
