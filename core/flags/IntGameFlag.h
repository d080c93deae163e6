#pragma once

#include "core/flags/TypedGameFlag.h"

#include <cstdint>

namespace game {

/// A 32-bit counter flag, stored as invariant decimal digits.
class IntGameFlag : public TypedGameFlag<int32_t> {
public:
    /// Decimal digits with an optional sign, blanks around allowed; any other text keeps the
    /// value.
    void SetFromData(const std::string& text) override;
    void Reset() override { Set(0); }

    /// Adds a signed amount (wrapping at the 32-bit limits). On "Coins" and "Gems" it also feeds
    /// the analytics manager's earned counter (amount > 0) or spent counter (amount < 0: it
    /// rises by the amount paid), when there is an analytics manager. This is the one place a
    /// payment is counted, so the spent totals read as what the player spent.
    void Modify(int32_t amount);

    template <class M>
    static void Methods(M& m) {
        m("Set", &IntGameFlag::Set);
        m("Modify", &IntGameFlag::Modify);
    }

protected:
    std::string SerializeValue() const override;
    bool ReadsAsValue(const std::string& text) const override;

private:
    void FeedAnalyticsCounters(int32_t amount) const;
};

}  // namespace game
