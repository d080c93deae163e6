/*
 * Makes and checks GUID texts of 36 characters; random ids come from libuuid, and given bytes are
 * laid out by hand.
 */
#include "engine/util/Guid.h"

#include <fmt/format.h>
#include <uuid/uuid.h>

namespace engine {

namespace {

constexpr size_t kTextLength = 36;

bool IsDashPosition(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string Guid::NewText() {
    uuid_t id;
    uuid_generate_random(id);
    // The extra char holds the NUL that uuid_unparse_lower writes; the returned string leaves it
    // out.
    char text[kTextLength + 1];
    uuid_unparse_lower(id, text);
    return std::string(text, kTextLength);
}

std::string Guid::FromBytes(const std::array<uint8_t, 16>& b) {
    // The index order does the byte swapping: bytes 00, 01, 02 up to 0f give
    // "03020100-0504-0706-0809-0a0b0c0d0e0f".
    return fmt::format("{:02x}{:02x}{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-"
                       "{:02x}{:02x}{:02x}{:02x}{:02x}{:02x}",
                       b[3], b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11],
                       b[12], b[13], b[14], b[15]);
}

bool Guid::IsValidText(std::string_view text) {
    if (text.size() != kTextLength) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool ok = IsDashPosition(i) ? text[i] == '-' : IsHexDigit(text[i]);
        if (!ok) return false;
    }
    return true;
}

}  // namespace engine
