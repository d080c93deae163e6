#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// GUID texts: 32 lower-case hex digits in groups of 8-4-4-4-12 joined by "-".
class Guid {
public:
    /// A new random (version 4) GUID.
    static std::string NewText();

    /// The text of 16 bytes in the mixed-endian GUID layout: the first three
    /// groups are little-endian integers (bytes reversed), the last two are in order.
    static std::string FromBytes(const std::array<uint8_t, 16>& bytes);

    /// True for the 8-4-4-4-12 form with hex digits of either case; nothing around it.
    static bool IsValidText(std::string_view text);
};

}  // namespace engine
