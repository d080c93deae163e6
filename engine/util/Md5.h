#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// MD5 digests, for ids derived from texts (not for security).
class Md5 {
public:
    static std::array<uint8_t, 16> Digest(std::string_view bytes);
    /// The digest as 32 lower-case hex digits.
    static std::string HexDigest(std::string_view bytes);
};

}  // namespace engine
