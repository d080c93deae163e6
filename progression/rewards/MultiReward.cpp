/*
 * Hands a claim to its members in order, skipping empty entries.
 */
#include "progression/rewards/MultiReward.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(MultiReward);

void MultiReward::Claim(bool /*purchased*/) {
    for (const auto& reward : _rewards) {
        if (Reward* member = reward.Get()) member->Claim(false);
    }
}

bool MultiReward::CanBeGranted() const {
    for (const auto& reward : _rewards) {
        // One grantable member is enough, although Claim still calls the others, which apply their
        // own limits.
        if (Reward* member = reward.Get(); member && member->CanBeGranted()) return true;
    }
    return false;
}

}  // namespace game
