#include "progression/currency/Cost.h"

namespace game {

bool Cost::IsValid(std::string* why) const {
    if (!Currency.Get()) {
        if (why) *why = "names no currency";
        return false;
    }
    // Paying a negative price would add money.
    if (Amount < 0) {
        if (why) *why = "asks for a negative amount";
        return false;
    }
    return true;
}

bool Cost::CanAfford() const { return IsValid() && Currency->Value() >= Amount; }

}  // namespace game
