#pragma once

#include "engine/core/Component.h"
#include "engine/core/SharedList.h"
#include "flow/zone/ZoneActivityGroup.h"
#include "flow/zone/ZoneChestData.h"

#include <cstdint>
#include <string>

namespace game {

/// Binds a zone's chests and activity groups to the save after every scene load.
class ZoneContentManager : public engine::Component {
public:
    /// The saved state of one zone scene.
    struct SaveData {
        /// The zone's scene name; the lookup key.
        std::string ZoneName;
        /// Unix seconds (UTC) when the record was made.
        int64_t GenerationTimestamp = 0;
        /// Unix seconds (UTC) of the last chest fill.
        int64_t ChestPopulationTimestamp = 0;
        engine::SharedList<ZoneChestData> ChestData;
        engine::SharedList<ZoneActivityGroup::Data> ActivityGroupData;

        template <class F>
        void Fields(F& f) {
            f("ZoneName", ZoneName);
            f("GenerationTimestamp", GenerationTimestamp);
            f("ChestPopulationTimestamp", ChestPopulationTimestamp);
            f("ChestData", ChestData);
            f("ActivityGroupData", ActivityGroupData);
        }
    };
};

}  // namespace game
