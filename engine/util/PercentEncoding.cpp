/*
 * Turns bytes into %XX escapes and back, one byte at a time, so a multi-byte UTF-8 character
 * becomes several escapes. Encode cannot fail, while Decode rejects the whole text at the first
 * broken escape.
 */
#include "engine/util/PercentEncoding.h"

namespace engine {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Spelled out rather than isalnum, which follows the process locale.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string PercentEncoding::Encode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that the shift below gives an index of 0..15 for bytes from 0x80 up too:
        // 0xC3 gives 12 and 3, "%C3".
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
            continue;
        }
        out += '%';
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0x0F];
    }
    return out;
}

std::string PercentEncoding::EncodeFormComponent(std::string_view text) { return Encode(text); }

std::optional<std::string> PercentEncoding::Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // The "%" and two digits must remain; this keeps the two reads below inside the text.
        if (text.size() - i < 3) return std::nullopt;
        int high = HexValue(text[i + 1]);
        int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the "%".
        i += 2;
    }
    return out;
}

}  // namespace engine
