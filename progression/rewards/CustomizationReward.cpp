/*
 * Announces and unlocks one customization item, then reports it with the skin event in place of
 * the base class's claim event.
 */
#include "progression/rewards/CustomizationReward.h"

#include "core/analytics/AnalyticsManager.h"
#include "engine/Log.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(CustomizationReward);

void CustomizationReward::Claim(bool /*purchased*/) {
    CustomizationItem* item = Item();
    if (!item) {
        engine::Log::Error("Reward '{}' names no customization item; the claim is ignored", Key());
        return;
    }
    TriggerUnlock();
    item->Unlock();
    FireClaimAnalytics(false);
}

void CustomizationReward::FireClaimAnalytics(bool /*purchased*/) {
    // Looked up again because this method is public and can be called without the check in Claim.
    CustomizationItem* item = Item();
    if (item && AnalyticsManager::Instance) AnalyticsManager::UnlockSkinEvent(*item, false);
}

}  // namespace game
