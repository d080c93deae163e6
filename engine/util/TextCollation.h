#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace engine {

/// The culture-aware text order players expect from a list, the same on every machine
/// whatever its locale. Texts are UTF-8 and compared character by character at three levels:
/// 1. the base character, ignoring case and accents: blanks and punctuation come first
///    (by code point), then digits (one at a time: "10" before "9"), then letters a to z
///    (an accented Latin letter counts as its base letter), then every other character by code
///    point; a text that is the start of a longer one comes first ("Cap" before "Caps");
/// 2. on a tie, the first accent difference: the plain letter first ("resume" before "résumé");
/// 3. on a tie, the first case difference: lower case first ("cap" before "Cap");
/// and finally the bytes themselves, so only equal texts compare equal.
class TextCollation {
public:
    /// Below 0 when a sorts before b, 0 when equal, above 0 after.
    static int Compare(std::string_view a, std::string_view b);
    static bool Less(std::string_view a, std::string_view b) { return Compare(a, b) < 0; }

    /// Sorts by the text each item gives, last in the order first ("Zip", "cap", "Cap"...
    /// reads "Zip", "Cap", "cap"). Items of equal text keep their order.
    template <class T, class TextOf>
    static void SortDescending(std::vector<T>& items, TextOf textOf) {
        std::stable_sort(items.begin(), items.end(),
                         [&](const T& a, const T& b) { return Compare(textOf(a), textOf(b)) > 0; });
    }
};

}  // namespace engine
