/*
 * Escapes control characters in a text and shortens it at a character boundary when it exceeds the
 * limit.
 */
#include "engine/util/LogExcerpt.h"

#include <fmt/format.h>

namespace engine {

namespace {

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        // As a signed char, UTF-8 bytes from 0x80 up would be negative and look like control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += fmt::format("\\u{:04x}", byte); break;
        }
    }
}

}  // namespace

std::string LogExcerpt(std::string_view text, size_t maxBytes) {
    std::string out;
    if (text.size() <= maxBytes) {
        AppendEscaped(out, text);
        return out;
    }
    // Reading text[cut] is in range because the text is longer than maxBytes. For "aé" (61 C3 A9)
    // with a limit of 2, text[2] is A9, so the cut moves back to 1.
    size_t cut = maxBytes;
    // A continuation byte at the cut means its character began before it.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    AppendEscaped(out, text.substr(0, cut));
    return out + "... (" + std::to_string(text.size()) + " bytes in all)";
}

}  // namespace engine
