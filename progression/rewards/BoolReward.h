#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/AssetRef.h"
#include "progression/rewards/TypedReward.h"

namespace game {

/// Sets an unlock flag true (raising Unlocked first when ShowUnlock is set). Its Value is not
/// used by the claim.
class BoolReward : public TypedReward<bool> {
public:
    BoolGameFlag* Flag() const { return _reward.Get(); }

    void Claim(bool purchased) override;
    /// Only while its flag is not yet true.
    bool CanBeGranted() const override { return Flag() && !Flag()->Value(); }

    template <class F>
    void Fields(F& f) {
        TypedReward::Fields(f);
        f("Reward", _reward);
    }

private:
    engine::AssetRef<BoolGameFlag> _reward;
};

}  // namespace game
