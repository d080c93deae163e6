/*
 * Builds changed copies of a text byte by byte. Only ASCII bytes are altered or dropped, so UTF-8
 * sequences stay whole.
 */
#include "core/flags/FlagText.h"

#include <algorithm>

namespace game {

std::string FlagText::Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

std::string FlagText::RemoveBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Tabs and line breaks are kept.
        if (c != ' ') out += c;
    }
    return out;
}

}  // namespace game
