#pragma once

#include "engine/content/AssetRef.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/rewards/TypedReward.h"

namespace game {

/// Unlocks a catalogue item (its unlock flag; owning it is the shop's business). Always
/// announced, and reported as an unlocked skin even when bought.
class CustomizationReward : public TypedReward<engine::AssetRef<CustomizationItem>> {
public:
    CustomizationItem* Item() const { return Value().Get(); }

    void Claim(bool purchased) override;
    void FireClaimAnalytics(bool purchased) override;
};

}  // namespace game
