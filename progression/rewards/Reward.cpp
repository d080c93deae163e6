/*
 * Holds the two signals of a claim, analytics and the unlock announcement, which subclasses send
 * from their own Claim.
 */
#include "progression/rewards/Reward.h"

#include "core/analytics/AnalyticsManager.h"

namespace game {

void Reward::FireClaimAnalytics(bool purchased) {
    if (AnalyticsManager::Instance) AnalyticsManager::ClaimRewardEvent(name(), purchased);
}

void Reward::TriggerUnlock() { Unlocked.Raise(this); }

}  // namespace game
