#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// RFC 3986 percent-encoding, as used by URL path segments and form fields.
class PercentEncoding {
public:
    /// Every byte but the unreserved A-Z a-z 0-9 - _ . ~ becomes %XX (upper-case hex).
    static std::string Encode(std::string_view text);

    /// A form field name or value: the same as Encode, so a space is "%20", never "+".
    static std::string EncodeFormComponent(std::string_view text);

    /// The bytes behind %XX escapes (hex of either case); "+" stays "+". A "%" not followed
    /// by two hex digits gives nullopt.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine
