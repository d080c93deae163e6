#pragma once

#include "core/flags/TypedGameFlag.h"
#include "engine/util/Decimal.h"

namespace game {

/// A decimal flag that keeps the scale it was given ("1.50" stays "1.50"), stored in the
/// invariant form whatever the user's locale.
class DecimalGameFlag : public TypedGameFlag<engine::Decimal> {
public:
    /// Any other text than an invariant decimal keeps the value.
    void SetFromData(const std::string& text) override;
    void Reset() override { Set(engine::Decimal()); }

protected:
    std::string SerializeValue() const override { return Value().ToString(); }
    bool ReadsAsValue(const std::string& text) const override;
};

}  // namespace game
