#pragma once

#include "engine/core/SharedList.h"
#include "flow/zone/ZoneActivityData.h"

#include <cstdint>
#include <string>

namespace game {

/// The saved state of one group of zone activities (ZoneActivityGroup::Data).
struct ZoneActivityGroupData {
    /// The group's unique key.
    std::string Key;
    /// Unix seconds (UTC) of the last re-roll; -1 when never rolled.
    int64_t ActivityPopulationTimestamp = 0;
    engine::SharedList<ZoneActivityData> Activities;

    template <class F>
    void Fields(F& f) {
        f("Key", Key);
        f("ActivityPopulationTimestamp", ActivityPopulationTimestamp);
        f("Activities", Activities);
    }
};

}  // namespace game
