#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Standard Base64 (the "+/" alphabet, "=" padding, no line breaks).
class Base64 {
public:
    static std::string Encode(std::string_view bytes);

    /// The bytes of a padded Base64 text, or nullopt when the text is not one: a length that
    /// is not a multiple of 4, a character outside the alphabet (blanks included), or padding
    /// anywhere but the last one or two places.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine
