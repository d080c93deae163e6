#pragma once

#include "engine/core/SharedList.h"
#include "flow/zone/ZoneActivityGroupData.h"
#include "flow/zone/ZoneChestData.h"

#include <cstdint>
#include <string>

namespace game {

/// The saved state of one zone scene (ZoneContentManager::SaveData), an element of the save's
/// ZoneDatas list.
struct ZoneSaveData {
    /// The zone's scene name; the lookup key.
    std::string ZoneName;
    /// Unix seconds (UTC) when the record was made.
    int64_t GenerationTimestamp = 0;
    /// Unix seconds (UTC) of the last chest fill.
    int64_t ChestPopulationTimestamp = 0;
    engine::SharedList<ZoneChestData> ChestData;
    engine::SharedList<ZoneActivityGroupData> ActivityGroupData;

    template <class F>
    void Fields(F& f) {
        f("ZoneName", ZoneName);
        f("GenerationTimestamp", GenerationTimestamp);
        f("ChestPopulationTimestamp", ChestPopulationTimestamp);
        f("ChestData", ChestData);
        f("ActivityGroupData", ActivityGroupData);
    }
};

}  // namespace game
