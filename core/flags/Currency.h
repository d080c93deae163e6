#pragma once

#include "core/flags/IntGameFlag.h"

namespace game {

/// A spendable or counted amount: "Coins", "Gems" and the analytics manager's earned and spent
/// counters. Paying is one Modify with the negative price.
class Currency : public IntGameFlag {};

}  // namespace game
