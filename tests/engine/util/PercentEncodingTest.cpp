/*
 * Tests percent-encoding in both directions over one table and then the decoder alone on lenient
 * and malformed input. Encoding works byte by byte, so the two bytes of an accented letter become
 * two escapes and a zero byte becomes %00.
 */
#include "engine/util/PercentEncoding.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace std::string_view_literals;

struct EncodingCase {
    std::string_view text;
    const char* encoded;
};

const EncodingCase kCases[] = {
    {"AZaz09-_.~"sv, "AZaz09-_.~"},
    {"/"sv, "%2F"},
    {"+"sv, "%2B"},
    {"="sv, "%3D"},
    {" "sv, "%20"},
    {"a&b=c d"sv, "a%26b%3Dc%20d"},
    {"caf\xc3\xa9"sv, "caf%C3%A9"},
    {"\0\xff"sv, "%00%FF"},
    {"%"sv, "%25"},
};

TEST(PercentEncodingTest, EncodesAllButUnreservedAndDecodesBack) {
    for (const auto& c : kCases) {
        EXPECT_EQ(PercentEncoding::Encode(c.text), c.encoded);
        // The form variant matches the plain one here, even for a blank, which becomes %20 and not
        // a plus.
        EXPECT_EQ(PercentEncoding::EncodeFormComponent(c.text), c.encoded);
        auto decoded = PercentEncoding::Decode(c.encoded);
        ASSERT_TRUE(decoded.has_value()) << c.encoded;
        EXPECT_EQ(*decoded, c.text) << c.encoded;
    }
}

TEST(PercentEncodingTest, DecodeTakesEitherHexCaseAndLeavesPlus) {
    EXPECT_EQ(PercentEncoding::Decode("%2f%2F"), "//");
    EXPECT_EQ(PercentEncoding::Decode("a+b"), "a+b");
    // Decoding is a single pass: the "%25" it produces is not decoded again to "%".
    EXPECT_EQ(PercentEncoding::Decode("%2525"), "%25");
}

TEST(PercentEncodingTest, DecodeRejectsMalformedEscapes) {
    // Covers escapes cut short at the end as well as a non-hex character in either digit's place.
    for (const char* text : {"%", "%2", "abc%", "abc%4", "%G0", "%0G", "%%", "% 20"}) {
        EXPECT_FALSE(PercentEncoding::Decode(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace engine
