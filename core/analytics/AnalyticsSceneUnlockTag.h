#pragma once

namespace game {

/// Interaction texts of scene unlock events.
struct AnalyticsSceneUnlockTag {
    static constexpr const char* ZoneUnlock = "zone unlock";
    static constexpr const char* MinigameUnlock = "mini game unlock";
};

}  // namespace game
