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
    /// Round index: 0 to 2 the minigames, 3 the punishment.
    int Round() const { return _currentIndex; }

    /// Turns the mode on at its first round and counts the play. Picking the rounds, the reel
    /// and the camera battery come with the episode screens.
    void StartEpisode();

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
    int _currentIndex = 0;
};

}  // namespace game
