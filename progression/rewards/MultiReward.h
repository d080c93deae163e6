#pragma once

#include "engine/content/AssetRef.h"
#include "progression/rewards/TypedReward.h"

#include <vector>

namespace game {

/// Claims each of its rewards in order (never as purchased). It reports nothing of its own;
/// its members raise their own Unlocked and analytics.
class MultiReward : public TypedReward<engine::AssetRef<Reward>> {
public:
    const std::vector<engine::AssetRef<Reward>>& Rewards() const { return _rewards; }

    void Claim(bool purchased) override;
    /// While any member would grant something.
    bool CanBeGranted() const override;

    template <class F>
    void Fields(F& f) {
        TypedReward::Fields(f);
        f("Rewards", _rewards);
    }

private:
    std::vector<engine::AssetRef<Reward>> _rewards;
};

}  // namespace game
