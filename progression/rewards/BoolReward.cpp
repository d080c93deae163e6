/*
 * Checks for a flag, announces the unlock if asked to, then sets the flag and reports the claim.
 */
#include "progression/rewards/BoolReward.h"

#include "engine/Log.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(BoolReward);

void BoolReward::Claim(bool purchased) {
    if (!Flag()) {
        engine::Log::Error("Reward '{}' has no flag to set; the claim is ignored", Key());
        return;
    }
    // Raised before the flag is written, while it still holds its old value.
    if (ShowUnlock()) TriggerUnlock();
    Flag()->Set(true);
    FireClaimAnalytics(purchased);
}

}  // namespace game
