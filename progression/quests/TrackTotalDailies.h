#pragma once

#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "progression/quests/RunTracker.h"

namespace game {

/// Adds each completed run's score and one game to the daily counters, while quests are
/// switched on.
class TrackTotalDailies : public RunTracker {
public:
    template <class F>
    void Fields(F& f) {
        RunTracker::Fields(f);
        f("_totalScoresFlag", _totalScoresFlag);
        f("_gamesPlayed", _gamesPlayed);
    }

protected:
    void RunCompleted() override;

private:
    engine::AssetRef<IntGameFlag> _totalScoresFlag;
    engine::AssetRef<IntGameFlag> _gamesPlayed;
};

}  // namespace game
