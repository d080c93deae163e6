#pragma once

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "progression/rewards/Reward.h"
#include "progression/rewards/RewardTarget.h"

#include <vector>

namespace game {

/// A minigame's three score tiers with their rewards, and the reward of every completed run.
class RewardTargets : public engine::Asset {
public:
    game::Reward* DefaultReward() const { return _defaultReward.Get(); }
    /// In ascending order of target score; a new asset has three empty tiers.
    const std::vector<RewardTarget>& Targets() const { return _targets; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("DefaultReward", _defaultReward);
        f("Targets", _targets);
    }

private:
    engine::AssetRef<game::Reward> _defaultReward;
    std::vector<RewardTarget> _targets = std::vector<RewardTarget>(3);
};

}  // namespace game
