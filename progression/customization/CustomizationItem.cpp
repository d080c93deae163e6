#include "progression/customization/CustomizationItem.h"

#include "engine/Log.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(CustomizationItem);

const game::Cost* CustomizationItem::Cost() const {
    ItemSlotType* slot = SlotType();
    if (!slot) {
        engine::Log::Error("Customization item '{}' has no slot, so no price", Key());
        return nullptr;
    }
    const auto& table = CurrencyType() == CurrencyType::Soft ? slot->SoftPrices() : slot->PremiumPrices();
    auto it = table.find(PriceTier());
    if (it == table.end()) {
        engine::Log::Error("The slot '{}' has no price for {}, which item '{}' asks for", slot->Key(),
                           engine::EnumName(PriceTier()), Key());
        return nullptr;
    }
    return &it->second;
}

}  // namespace game
