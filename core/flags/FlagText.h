#pragma once

#include <string>
#include <string_view>

namespace game {

/// Small text helpers shared by the flag kinds and the flag manager.
struct FlagText {
    /// ASCII letters lower-cased; other bytes kept.
    static std::string Lower(std::string_view text);
    /// Without any " ".
    static std::string RemoveBlanks(std::string_view text);
};

}  // namespace game
