#pragma once

#include "engine/content/AssetRef.h"
#include "progression/rewards/Reward.h"

namespace game {

/// One score tier of a minigame: the score to reach and what reaching it pays.
struct RewardTarget {
    int TargetScore() const { return _targetScore; }
    game::Reward* Reward() const { return _reward.Get(); }

    template <class F>
    void Fields(F& f) {
        f("_targetScore", _targetScore);
        f("_reward", _reward);
    }

    int _targetScore = 0;
    engine::AssetRef<game::Reward> _reward;
};

}  // namespace game
