#pragma once

#include "core/flags/Currency.h"
#include "engine/content/AssetRef.h"

namespace game {

/// A price: an amount and the currency it is paid in.
struct Cost {
    int Amount = 0;
    engine::AssetRef<game::Currency> Currency;

    Cost() = default;
    Cost(int amount, game::Currency* currency) : Amount(amount), Currency(currency) {}

    template <class F>
    void Fields(F& f) {
        f("Amount", Amount);
        f("Currency", Currency);
    }
};

}  // namespace game
