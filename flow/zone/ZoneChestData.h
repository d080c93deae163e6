#pragma once

#include <string>

namespace game {

/// One chest of a zone in the current fill period.
struct ZoneChestData {
    /// The chest's unique key; unique within a zone.
    std::string Key;
    /// The asset name of the reward the chest holds; empty when it holds none.
    std::string RewardName;
    bool HasEvent = false;
    bool Opened = false;

    template <class F>
    void Fields(F& f) {
        f("Key", Key);
        f("RewardName", RewardName);
        f("HasEvent", HasEvent);
        f("Opened", Opened);
    }
};

}  // namespace game
