#include "engine/util/LogExcerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(LogExcerptTest, ShortTextsStayWholeAndLongOnesAreCutAtACharacterWithTheirLength) {
    struct Case {
        std::string text;
        size_t maxBytes;
        std::string logged;
    };
    const Case cases[] = {
        {"", 4, ""},
        {"abcd", 4, "abcd"},
        {"abcde", 4, "abcd... (5 bytes in all)"},
        // "\u00e9" is two bytes: cutting after its first would leave half a character.
        {"abc\u00e9f", 4, "abc... (6 bytes in all)"},
        {"ab\u00e9f", 4, "ab\u00e9... (5 bytes in all)"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogExcerpt(c.text, c.maxBytes), c.logged) << c.text;
    EXPECT_EQ(LogExcerpt(std::string(50'000'000, 'x')).size(), 2000u + std::string("... (50000000 bytes in all)").size());
}

TEST(LogExcerptTest, ControlCharactersAreWrittenAsEscapes) {
    EXPECT_EQ(LogExcerpt(std::string("a\nb\tc\rd\0e\x1b[2Jf\x7f", 15)), "a\\nb\\tc\\rd\\u0000e\\u001b[2Jf\\u007f");
    // The cut counts the text's own bytes, not its escapes.
    EXPECT_EQ(LogExcerpt("\n\n\n\n\n", 2), "\\n\\n... (5 bytes in all)");
}

}  // namespace
}  // namespace engine
