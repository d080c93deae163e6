#pragma once

namespace game {

/// The names of the analytics events.
struct AnalyticsEvent {
    static constexpr const char* Pageview = "pageview_event";
    static constexpr const char* Interaction = "interaction_event";
    static constexpr const char* GameStart = "gamestart_event";
    static constexpr const char* GameTimeSpent = "gametimespent_event";
};

}  // namespace game
