#pragma once

#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/events/Subscription.h"

namespace game {

/// Adds each completed run's score to a counter, whether quests are switched on or not.
class TrackTotalScores : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_totalScoresFlag", _totalScoresFlag);
    }

private:
    engine::AssetRef<IntGameFlag> _totalScoresFlag;
    engine::Subscription _runComplete;
};

}  // namespace game
