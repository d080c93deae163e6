#pragma once

#include "progression/currency/Cost.h"
#include "progression/customization/PriceTier.h"
#include "progression/customization/SlotType.h"

#include <map>

namespace game {

/// A slot that takes a model part (a hat, a shirt), with its prices by tier.
class ItemSlotType : public SlotType {
public:
    ItemSlotType() { ResetPrices(); }

    const std::map<PriceTier, Cost>& SoftPrices() const { return _softPrices; }
    const std::map<PriceTier, Cost>& PremiumPrices() const { return _premiumPrices; }

    /// Authoring: both price tables with an empty cost for every tier.
    void ResetPrices();

    template <class F>
    void Fields(F& f) {
        SlotType::Fields(f);
        f("SoftPrices", _softPrices);
        f("PremiumPrices", _premiumPrices);
    }

private:
    std::map<PriceTier, Cost> _softPrices;
    std::map<PriceTier, Cost> _premiumPrices;
};

}  // namespace game
