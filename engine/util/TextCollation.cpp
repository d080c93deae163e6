/*
 * Orders UTF-8 texts by turning each into a list of Weights, one per character, and comparing the
 * lists in passes. Decode reads code points with NextCodePoint and WeightsOf classifies them.
 * Compare runs a full pass for each level before the next, so a late base difference outweighs an
 * early accent or case difference.
 */
#include "engine/util/TextCollation.h"

#include <cstdint>
#include <tuple>

namespace engine {

namespace {

// The order of these values is the sort order of the groups, so moving one changes every
// comparison.
enum class Kind : uint8_t { Punctuation, Digit, Letter, Other };

// A base has meaning only within its kind: the digit 1 and the letter b both have base 1.
struct Weights {
    Kind kind = Kind::Other;
    uint32_t base = 0;    // first level
    uint32_t accent = 0;  // second level: 0 for a plain character
    bool upper = false;   // third level
};

// Base letters of U+00C0..U+00DF and U+00E0..U+00FF; '*' marks the two signs among them.
constexpr std::string_view kLatinUpper = "aaaaaaaceeeeiiiidnooooo*ouuuuyts";
constexpr std::string_view kLatinLower = "aaaaaaaceeeeiiiidnooooo*ouuuuyty";

/// Reads one UTF-8 character; a malformed byte stands for itself.
uint32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Length 0 marks a byte that cannot start a character; a sequence cut off by the end of the
    // text is treated the same way.
    if (length <= 1 || at + length > text.size()) {
        ++at;
        return lead;
    }
    // Keeps the payload bits of the lead byte. For "é" (C3 A9) the mask is 0x1F, leaving 3, and
    // the loop makes (3 << 6) | 0x29 = 0xE9.
    uint32_t code = lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next >> 6) != 0x2) {
            // Steps over the lead byte alone, so the bytes after it are still read in their own
            // right.
            ++at;
            return lead;
        }
        code = (code << 6) | (next & 0x3F);
    }
    at += length;
    return code;
}

Weights WeightsOf(uint32_t code) {
    if (code >= '0' && code <= '9') return {Kind::Digit, code - '0', 0, false};
    if (code >= 'a' && code <= 'z') return {Kind::Letter, code - 'a', 0, false};
    if (code >= 'A' && code <= 'Z') return {Kind::Letter, code - 'A', 0, true};
    if (code < 0xC0) return {code < 0x80 || code >= 0xA0 ? Kind::Punctuation : Kind::Other, code, 0, false};
    if (code <= 0xFF) {
        // U+00DF sits in the upper table but is a lower-case letter, hence the bound just below
        // it.
        const bool upper = code < 0xDF;
        const char base = code < 0xE0 ? kLatinUpper[code - 0xC0] : kLatinLower[code - 0xE0];
        if (base == '*') return {Kind::Punctuation, code, 0, false};
        return {Kind::Letter, static_cast<uint32_t>(base - 'a'), code, upper};
    }
    return {Kind::Other, code, 0, false};
}

std::vector<Weights> Decode(std::string_view text) {
    std::vector<Weights> out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) out.push_back(WeightsOf(NextCodePoint(text, at)));
    return out;
}

template <class T>
int Order(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

int TextCollation::Compare(std::string_view a, std::string_view b) {
    const std::vector<Weights> left = Decode(a);
    const std::vector<Weights> right = Decode(b);
    const size_t shared = std::min(left.size(), right.size());
    for (size_t i = 0; i < shared; ++i) {
        if (int order = Order(std::tie(left[i].kind, left[i].base), std::tie(right[i].kind, right[i].base))) return order;
    }
    // Length comes before accents and case, so the later passes only ever see lists of equal
    // length.
    if (int order = Order(left.size(), right.size())) return order;
    for (size_t i = 0; i < shared; ++i) {
        if (int order = Order(left[i].accent, right[i].accent)) return order;
    }
    for (size_t i = 0; i < shared; ++i) {
        if (int order = Order(left[i].upper, right[i].upper)) return order;
    }
    // Different bytes can still have equal weights: a stray byte E9 is read as 0xE9, just like a
    // well-formed "é".
    return Order(a, b);
}

}  // namespace engine
