#pragma once

#include "core/flags/IntGameFlag.h"

#include <string>

namespace game {

/// A spendable or counted amount: "Coins", "Gems" and the analytics manager's earned and spent
/// counters. Paying is one Modify with the negative price.
class Currency : public IntGameFlag {
public:
    /// The sprite shown wherever a price or a balance of this currency is displayed.
    const std::string& Icon() const { return _icon; }

    template <class F>
    void Fields(F& f) {
        IntGameFlag::Fields(f);
        f("Icon", _icon);
    }

private:
    std::string _icon;
};

}  // namespace game
