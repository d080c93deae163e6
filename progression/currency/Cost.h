#pragma once

#include "core/flags/Currency.h"
#include "engine/content/AssetRef.h"

#include <string>

namespace game {

/// A price: an amount and the currency it is paid in.
struct Cost {
    int Amount = 0;
    engine::AssetRef<game::Currency> Currency;

    Cost() = default;
    Cost(int amount, game::Currency* currency) : Amount(amount), Currency(currency) {}

    /// Whether it can be paid at all: it names a currency and asks for no less than nothing
    /// (0 is free). Else `why` says what is wrong.
    bool IsValid(std::string* why = nullptr) const;
    /// Valid, and the currency holds at least the amount.
    bool CanAfford() const;

    template <class F>
    void Fields(F& f) {
        f("Amount", Amount);
        f("Currency", Currency);
    }
};

}  // namespace game
