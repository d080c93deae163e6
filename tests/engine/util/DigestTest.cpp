/*
 * Compares MD5 and SHA-256 against known digests, first as lower-case hex text over a shared table
 * and then as raw bytes for "abc". The table includes empty input and a lone zero byte, so the
 * length must come from the view and not from a terminator.
 */
#include "engine/util/Md5.h"
#include "engine/util/Sha256.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace std::string_view_literals;

struct DigestCase {
    std::string_view input;
    const char* md5;
    const char* sha256;
};

const DigestCase kCases[] = {
    {""sv, "d41d8cd98f00b204e9800998ecf8427e",
     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc"sv, "900150983cd24fb0d6963f7d28e17f72",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    // A zero byte is data, not the end of the text.
    {"\0"sv, "93b885adfe0da089cdf634904fd59f71",
     "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
    {"The quick brown fox jumps over the lazy dog"sv, "9e107d9d372bb6826bd81d3542a419d6",
     "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
};

TEST(DigestTest, HexDigestsOfKnownTexts) {
    for (const auto& c : kCases) {
        // Failures report the size because an input may be empty or unprintable.
        EXPECT_EQ(Md5::HexDigest(c.input), c.md5) << c.input.size() << " bytes";
        EXPECT_EQ(Sha256::HexDigest(c.input), c.sha256) << c.input.size() << " bytes";
    }
}

TEST(DigestTest, DigestBytesMatchTheHex) {
    // The same digest as in the "abc" row, two hex digits to a byte: "9001..." starts with 0x90,
    // 0x01.
    std::array<uint8_t, 16> md5 = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                   0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    EXPECT_EQ(Md5::Digest("abc"), md5);
    auto sha = Sha256::Digest("abc");
    // The first and last bytes are enough to catch a reversed digest: the hex starts with "ba" and
    // ends with "ad".
    EXPECT_EQ(sha.front(), 0xba);
    EXPECT_EQ(sha.back(), 0xad);
}

}  // namespace
}  // namespace engine
