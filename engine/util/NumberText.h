#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// Numbers as the player reads them in the game's one culture (en-US).
class NumberText {
public:
    /// The digits in groups of three joined by ',' ("1,500", "-12,000", "7").
    static std::string Grouped(int64_t value);
    /// A change with its sign and no grouping: "+25", "-100", and "-0" for no change.
    static std::string Signed(int64_t value);
    /// "{0:00}h{1:00}m": at least two digits each ("01h29m", "120h05m").
    static std::string HoursMinutes(int64_t hours, int64_t minutes);
    /// "{0}/{1}" ("3/9").
    static std::string OfTotal(int64_t current, int64_t total);
};

}  // namespace engine
