#pragma once

#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "progression/rewards/TypedReward.h"

#include <cstdint>

namespace game {

/// Adds its Value to a counter or currency; always raises Unlocked.
class IntReward : public TypedReward<int32_t> {
public:
    IntGameFlag* Flag() const { return _reward.Get(); }

    void Claim(bool purchased) override;
    bool CanBeGranted() const override { return Flag() != nullptr; }

    template <class F>
    void Fields(F& f) {
        TypedReward::Fields(f);
        f("Reward", _reward);
    }

private:
    engine::AssetRef<IntGameFlag> _reward;
};

}  // namespace game
