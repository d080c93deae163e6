#pragma once

namespace game {

/// Interaction texts of quest events; callers pass them as the event type.
struct AnalyticsQuestTag {
    static constexpr const char* QuestStart = "start";
    static constexpr const char* QuestComplete = "complete";
    static constexpr const char* QuestRewardClaimed = "claim reward";
    static constexpr const char* DailyChampion = "daily champion";
};

}  // namespace game
