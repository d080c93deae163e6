#pragma once

#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "progression/rewards/TypedReward.h"

#include <cstdint>

namespace game {

/// Adds one to its counter flag (the Value) while the counter is below the cap; at the cap a
/// claim does nothing at all. Never raises Unlocked.
class ItemReward : public TypedReward<engine::AssetRef<IntGameFlag>> {
public:
    IntGameFlag* Counter() const { return Value().Get(); }
    int32_t MaxAmount() const { return _maxAmount; }

    void Claim(bool purchased) override;
    /// Only below the cap.
    bool CanBeGranted() const override { return Counter() && Counter()->Value() < _maxAmount; }

    template <class F>
    void Fields(F& f) {
        TypedReward::Fields(f);
        f("_maxAmount", _maxAmount);
    }

private:
    int32_t _maxAmount = 0;
};

}  // namespace game
