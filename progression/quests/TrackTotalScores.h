#pragma once

#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "progression/quests/RunTracker.h"

namespace game {

/// Adds each completed run's score to a counter, whether quests are switched on or not.
class TrackTotalScores : public RunTracker {
public:
    template <class F>
    void Fields(F& f) {
        RunTracker::Fields(f);
        f("_totalScoresFlag", _totalScoresFlag);
    }

protected:
    void RunCompleted() override;

private:
    engine::AssetRef<IntGameFlag> _totalScoresFlag;
};

}  // namespace game
