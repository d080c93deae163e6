#include "engine/util/Base64.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace std::string_view_literals;

TEST(Base64Test, EncodesAndDecodesWithPadding) {
    struct Case {
        std::string_view bytes;
        const char* text;
    };
    const Case cases[] = {
        {""sv, ""},
        {"f"sv, "Zg=="},
        {"fo"sv, "Zm8="},
        {"foo"sv, "Zm9v"},
        {"foob"sv, "Zm9vYg=="},
        {"fooba"sv, "Zm9vYmE="},
        {"foobar"sv, "Zm9vYmFy"},
        {"\0\xff\xfe"sv, "AP/+"},
        {"\xfb\xff"sv, "+/8="},
        {"\0"sv, "AA=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        auto decoded = Base64::Decode(c.text);
        ASSERT_TRUE(decoded.has_value()) << c.text;
        EXPECT_EQ(*decoded, c.bytes) << c.text;
    }
}

TEST(Base64Test, DecodeRejectsMalformedText) {
    const char* cases[] = {
        "Zg",        // no padding
        "Zg=",       // short padding
        "Z===",      // too much padding
        "Zm9v====",  // a block of padding
        "Zm=v",      // padding inside
        "=Zm9",      // padding first
        "Zm9v\n",    // line break
        " Zm9v",     // blank
        "Zm!v",      // outside the alphabet
        "Zm9-",      // URL-safe alphabet
    };
    for (const char* text : cases) EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
}

TEST(Base64Test, RoundTripsEveryByteOverALongText) {
    // Long enough to cross the internal chunking on both sides.
    std::string bytes;
    for (size_t i = 0; i < 5'000'000; ++i) bytes += static_cast<char>((i * 7 + i / 256) & 0xFF);
    std::string text = Base64::Encode(bytes);
    EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
    EXPECT_EQ(text.find('='), text.size() - 1);  // 5,000,000 = 3k + 2
    auto decoded = Base64::Decode(text);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(*decoded == bytes);
}

}  // namespace
}  // namespace engine
