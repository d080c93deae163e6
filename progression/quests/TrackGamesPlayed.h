#pragma once

#include "engine/events/AuthoredEvent.h"
#include "progression/quests/RunTracker.h"

namespace game {

/// Raises its designer hook each time a minigame run completes while it is enabled.
class TrackGamesPlayed : public RunTracker {
public:
    engine::AuthoredEvent<> GamePlayed;

    template <class F>
    void Fields(F& f) {
        RunTracker::Fields(f);
        f("GamePlayed", GamePlayed);
    }

protected:
    void RunCompleted() override { GamePlayed.Invoke(); }
};

}  // namespace game
