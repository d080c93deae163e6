/*
 * Converts a counter flag to and from decimal text and applies signed amounts, storing the new
 * value before the analytics counters are fed.
 */
#include "core/flags/IntGameFlag.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/flags/Currency.h"
#include "engine/serialization/Register.h"
#include "engine/util/Invariant.h"

namespace game {

ENGINE_ASSET(IntGameFlag);

void IntGameFlag::SetFromData(const std::string& text) {
    // Text that does not parse sets the current value again, so the record is still rewritten and
    // the change events still fire.
    Set(engine::Invariant::ParseInt32(text).value_or(Value()));
}

bool IntGameFlag::ReadsAsValue(const std::string& text) const {
    return text.empty() || engine::Invariant::ParseInt32(text).has_value();
}

std::string IntGameFlag::SerializeValue() const { return engine::Invariant::FormatInt(Value()); }

void IntGameFlag::Modify(int32_t amount) {
    // Unsigned addition wraps where signed overflow would be undefined: 2147483647 plus 1 gives
    // -2147483648.
    Set(static_cast<int32_t>(static_cast<uint32_t>(Value()) + static_cast<uint32_t>(amount)));
    FeedAnalyticsCounters(amount);
}

void IntGameFlag::FeedAnalyticsCounters(int32_t amount) const {
    if (amount == 0 || (name() != "Coins" && name() != "Gems")) return;
    AnalyticsManager* analytics = AnalyticsManager::Instance.Get();
    if (!analytics) return;
    const bool coins = name() == "Coins";
    Currency* counter = amount > 0 ? (coins ? analytics->TotalCoinsEarned() : analytics->TotalGemsEarned())
                                   : (coins ? analytics->TotalCoinsSpent() : analytics->TotalGemsSpent());
    // The counters' own names are neither "Coins" nor "Gems", so this goes no deeper.
    const int32_t counted = amount > 0 ? amount : static_cast<int32_t>(0u - static_cast<uint32_t>(amount));
    // A payment of -30 arrives here as 30, so the spent counter rises.
    if (counter) counter->Modify(counted);
}

}  // namespace game
