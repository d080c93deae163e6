/*
 * Tests GUID text made from 16 bytes or generated at random, and the check that accepts such text.
 * The byte array in the first test is the MD5 of "abc", which is why the second expects the same
 * result.
 */
#include "engine/util/Guid.h"

#include "engine/util/Md5.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(GuidTest, FromBytesReversesTheFirstThreeGroups) {
    std::array<uint8_t, 16> bytes = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                     0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    // Bytes 90 01 50 98 become "98500190", 3c d2 becomes "d23c" and 4f b0 becomes "b04f"; the last
    // eight bytes keep their order.
    EXPECT_EQ(Guid::FromBytes(bytes), "98500190-d23c-b04f-d696-3f7d28e17f72");
}

TEST(GuidTest, FromTheMd5OfAbc) {
    EXPECT_EQ(Guid::FromBytes(Md5::Digest("abc")), "98500190-d23c-b04f-d696-3f7d28e17f72");
}

TEST(GuidTest, NewTextIsALowerCaseVersion4Guid) {
    std::string text = Guid::NewText();
    // Stops the test on malformed text before the fixed positions below are read.
    ASSERT_TRUE(Guid::IsValidText(text)) << text;
    EXPECT_EQ(text.find_first_of("ABCDEF"), std::string::npos) << text;
    // Position 14 starts the third group and holds the version; position 19 starts the fourth,
    // where the variant bits allow only 8, 9, a or b.
    EXPECT_EQ(text[14], '4') << text;
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
    EXPECT_NE(Guid::NewText(), text);
}

TEST(GuidTest, IsValidTextTakesOnlyThe8_4_4_4_12Form) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The entries with a shifted hyphen and with a leading blank are still 36 characters long, so
    // checking the length alone would let them through.
    const Case cases[] = {
        {"98500190-d23c-b04f-d696-3f7d28e17f72", true},
        {"98500190-D23C-B04F-D696-3F7D28E17F72", true},
        {"", false},
        {"98500190d23cb04fd6963f7d28e17f72", false},
        {"{98500190-d23c-b04f-d696-3f7d28e17f72}", false},
        {"98500190-d23c-b04f-d696-3f7d28e17f7", false},
        {"98500190-d23c-b04f-d696-3f7d28e17f722", false},
        {"9850019-0d23c-b04f-d696-3f7d28e17f72", false},
        {"98500190-d23c-b04f-d696-3f7d28e17g72", false},
        {" 98500190-d23c-b04f-d696-3f7d28e17f7", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Guid::IsValidText(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace engine
