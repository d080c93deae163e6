#include "engine/util/TextCollation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(TextCollationTest, ComparesByLetterThenAccentThenCase) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"apple", "Banana"},         // case does not lead
        {"Apple", "banana"},
        {"cap", "Cap"},              // ...it only breaks a tie, lower case first
        {"Cap", "caps"},             // a text that starts a longer one comes first
        {"cAp", "Cap"},              // the first case difference decides
        {"resume", "r\xc3\xa9sum\xc3\xa9"},  // plain before accented
        {"r\xc3\xa9sum\xc3\xa9", "resumes"},  // accents never outweigh a letter
        {"\xc3\x89t\xc3\xa9", "f"},   // an accented letter sorts with its base letter
        {"Hat 10", "Hat 9"},          // digits one at a time
        {"9", "a"},                   // digits before letters
        {" z", "0"},                  // blanks and punctuation before digits
        {"top-hat", "top_hat"},       // punctuation by code point
        {"z", "\xce\xb1"},            // letters beyond Latin after z
        {"", "a"},
    };
    for (const Case& c : cases) {
        EXPECT_LT(TextCollation::Compare(c.before, c.after), 0) << c.before << " / " << c.after;
        EXPECT_GT(TextCollation::Compare(c.after, c.before), 0) << c.after << " / " << c.before;
    }
    EXPECT_EQ(TextCollation::Compare("Crown", "Crown"), 0);
    // Malformed UTF-8 still compares, byte by byte where it must.
    EXPECT_NE(TextCollation::Compare("a\xff", "a\xfe"), 0);
}

TEST(TextCollationTest, SortsDescendingTheSameWhateverTheMachinesLocale) {
    const std::vector<std::string> names = {"Cap", "beanie", "TopHat", "cap", "Crown", "Hat 10", "Hat 9", "\xc3\xa9toile", "Zip"};
    const std::vector<std::string> expected = {"Zip", "TopHat", "Hat 9", "Hat 10", "\xc3\xa9toile", "Crown", "Cap", "cap", "beanie"};
    auto sorted = [&] {
        std::vector<std::string> out = names;
        TextCollation::SortDescending(out, [](const std::string& name) -> std::string_view { return name; });
        return out;
    };
    EXPECT_EQ(sorted(), expected);
    for (const char* name : {"C.UTF-8", "sv_SE.UTF-8", "tr_TR.UTF-8", "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_ALL, name)) continue;
        EXPECT_EQ(sorted(), expected) << name;
    }
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace engine
