#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// Numbers as the player reads them in the game's one culture (en-US).
class NumberText {
public:
    /// The digits in groups of three joined by ',' ("1,500", "-12,000", "7").
    static std::string Grouped(int64_t value);
};

}  // namespace engine
