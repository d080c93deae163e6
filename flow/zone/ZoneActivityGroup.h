#pragma once

#include "engine/core/Component.h"
#include "engine/core/SharedList.h"
#include "flow/zone/ZoneActivity.h"

#include <cstdint>
#include <string>

namespace game {

/// Rotates which of its zone activities are live.
class ZoneActivityGroup : public engine::Component {
public:
    /// The saved state of one group.
    struct Data {
        /// The group's unique key.
        std::string Key;
        /// Unix seconds (UTC) of the last re-roll; -1 when never rolled.
        int64_t ActivityPopulationTimestamp = 0;
        engine::SharedList<ZoneActivity::Data> Activities;

        template <class F>
        void Fields(F& f) {
            f("Key", Key);
            f("ActivityPopulationTimestamp", ActivityPopulationTimestamp);
            f("Activities", Activities);
        }
    };
};

}  // namespace game
