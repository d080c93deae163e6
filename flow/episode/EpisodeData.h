#pragma once

#include <cstdint>

namespace game {

/// The saved state of the episode mode (EpisodeManager::Data): when the camera battery is
/// charged again.
struct EpisodeData {
    /// A local instant in the packed 64-bit date form (top bit set, UTC ticks below); 0 when
    /// not set yet.
    int64_t BatteryRechargeTimestamp = 0;

    template <class F>
    void Fields(F& f) {
        f("BatteryRechargeTimestamp", BatteryRechargeTimestamp);
    }
};

}  // namespace game
