#pragma once

#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/events/Subscription.h"

namespace game {

/// Adds each completed run's score and one game to the daily counters, while quests are
/// switched on.
class TrackTotalDailies : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_totalScoresFlag", _totalScoresFlag);
        f("_gamesPlayed", _gamesPlayed);
    }

private:
    void RunCompleted();

    engine::AssetRef<IntGameFlag> _totalScoresFlag;
    engine::AssetRef<IntGameFlag> _gamesPlayed;
    engine::Subscription _runComplete;
};

}  // namespace game
