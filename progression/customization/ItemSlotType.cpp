#include "progression/customization/ItemSlotType.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(ItemSlotType);

void ItemSlotType::ResetPrices() {
    _softPrices.clear();
    _premiumPrices.clear();
    for (PriceTier tier : {PriceTier::TierOne, PriceTier::TierTwo, PriceTier::TierThree}) {
        _softPrices[tier] = Cost();
        _premiumPrices[tier] = Cost();
    }
}

}  // namespace game
