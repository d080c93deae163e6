#pragma once

#include "core/singletons/Singleton.h"
#include "flow/episode/EpisodeData.h"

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

    /// The saved state of the mode, in a header of its own so the save does not include this.
    using Data = EpisodeData;

private:
    bool _episodeMode = false;
    int _currentIndex = 0;
};

}  // namespace game
