#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// SHA-256 digests, for checking downloaded content.
class Sha256 {
public:
    static std::array<uint8_t, 32> Digest(std::string_view bytes);
    /// The digest as 64 lower-case hex digits.
    static std::string HexDigest(std::string_view bytes);
};

}  // namespace engine
