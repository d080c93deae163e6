#pragma once

namespace game {

/// Interaction texts of reward events.
struct AnalyticsRewardTag {
    static constexpr const char* RewardClaimed = "claim reward";
    static constexpr const char* ItemPurchased = "purchased merchant item";
    static constexpr const char* UnlockedItem = "merchant unlock item";
};

}  // namespace game
