#pragma once

#include "core/singletons/Singleton.h"

#include <cstdint>

namespace game {

/// The episode mode ("record an episode"): three minigames and a punishment in a row, gated by
/// a camera battery that recharges over real time.
class EpisodeManager : public Singleton<EpisodeManager> {
public:
    /// True while an episode is being recorded.
    bool EpisodeMode() const { return _episodeMode; }

    /// The saved state of the mode: when the camera battery is charged again.
    struct Data {
        /// A local instant in the packed 64-bit date form (top bit set, UTC ticks below); 0 when
        /// not set yet.
        int64_t BatteryRechargeTimestamp = 0;

        template <class F>
        void Fields(F& f) {
            f("BatteryRechargeTimestamp", BatteryRechargeTimestamp);
        }
    };

private:
    bool _episodeMode = false;
};

}  // namespace game
