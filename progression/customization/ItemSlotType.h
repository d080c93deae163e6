#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "progression/currency/Cost.h"
#include "progression/customization/PriceTier.h"
#include "progression/customization/SlotType.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class CustomizationItem;

/// A slot that takes a model part (a hat, a shirt): its prices by tier, the parts its items
/// bring along (a body part shown with a top), and the slot whose wear changes how its items
/// look (hair under a hat).
class ItemSlotType : public SlotType {
public:
    using ItemMap = std::map<std::string, engine::AssetRef<CustomizationItem>>;

    ItemSlotType() { ResetPrices(); }

    bool CanRemove() const { return _canRemove; }
    const std::map<PriceTier, Cost>& SoftPrices() const { return _softPrices; }
    const std::map<PriceTier, Cost>& PremiumPrices() const { return _premiumPrices; }
    bool HasReplaceParts() const { return _hasReplaceParts; }
    const ItemMap& ReplaceParts() const { return _replaceParts; }
    /// The slot whose wear shows this slot's items in their override form, or none.
    ItemSlotType* SlotOverride() const;
    const ItemMap& OverrideOptions() const { return _overrideOptions; }
    bool HasOverrideOptions() const { return SlotOverride() != nullptr; }
    bool IncludeInRandom() const { return _includeInRandom; }
    std::vector<std::string> ReplacePartTypes() const;
    std::vector<std::string> OverrideOptionTypes() const;

    /// Authoring: the replace-parts toggle's label and colour.
    std::string ButtonName() const;
    engine::Color GetButtonColor() const;
    /// Authoring: both price tables with an empty cost for every tier.
    void ResetPrices();

    template <class F>
    void Fields(F& f) {
        SlotType::Fields(f);
        f("CanRemove", _canRemove);
        f("SoftPrices", _softPrices);
        f("PremiumPrices", _premiumPrices);
        f("HasReplaceParts", _hasReplaceParts);
        f("ReplaceParts", _replaceParts);
        f("SlotOverride", _slotOverride);
        f("OverrideOptions", _overrideOptions);
        f("_includeInRandom", _includeInRandom);
    }

private:
    bool _canRemove = false;
    std::map<PriceTier, Cost> _softPrices;
    std::map<PriceTier, Cost> _premiumPrices;
    bool _hasReplaceParts = false;
    ItemMap _replaceParts;
    engine::AssetRef<ItemSlotType> _slotOverride;
    ItemMap _overrideOptions;
    bool _includeInRandom = true;
};

}  // namespace game
