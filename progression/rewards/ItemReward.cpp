/*
 * Adds one to the counter and reports the claim unless the counter is full.
 */
#include "progression/rewards/ItemReward.h"

#include "engine/Log.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(ItemReward);

void ItemReward::Claim(bool purchased) {
    if (!Counter()) {
        engine::Log::Error("Reward '{}' has no counter flag; the claim is ignored", Key());
        return;
    }
    // Leaves before the analytics call; a cap of 0 refuses a counter at 0.
    if (Counter()->Value() >= _maxAmount) return;
    Counter()->Modify(1);
    FireClaimAnalytics(purchased);
}

}  // namespace game
