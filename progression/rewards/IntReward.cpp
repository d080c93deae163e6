/*
 * Announces the reward, adds its Value to the flag and reports the claim, in that order; without a
 * flag it only logs an error.
 */
#include "progression/rewards/IntReward.h"

#include "engine/Log.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(IntReward);

void IntReward::Claim(bool purchased) {
    if (!Flag()) {
        engine::Log::Error("Reward '{}' has no flag to add to; the claim is ignored", Key());
        return;
    }
    TriggerUnlock();
    Flag()->Modify(Value());
    FireClaimAnalytics(purchased);
}

}  // namespace game
