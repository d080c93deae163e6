/*
 * Tests a decimal number held as a 96-bit magnitude with a sign and a scale of 0 to 28 fraction
 * digits. Parsing and printing keep the scale, comparison ignores it, and sums take the larger of
 * the two. Add and Subtract return an empty optional when the exact result does not fit, while the
 * operators log an error and return the left operand.
 */
#include "engine/util/Decimal.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace engine {

// Failures print the number, not its bytes.
void PrintTo(const Decimal& value, std::ostream* out) { *out << value.ToString(); }

namespace {

constexpr const char* kMax = "79228162514264337593543950335";  // 2^96 - 1

// Parses a literal for the tests below. Bad text records a failure and yields zero, so the test
// goes on without reading an empty optional.
Decimal D(const char* text) {
    auto value = Decimal::Parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}

TEST(DecimalTest, ParseKeepsTheScaleAndPrintsItBack) {
    struct Case {
        const char* text;
        const char* printed;
        int scale;
    };
    // The scale is the number of fraction digits as written: "007.10" drops its leading zeros but
    // keeps scale 2, and "5." has scale 0. Zero loses its minus sign but not its scale. The entry
    // starting 7.92 has the same 29 digits as kMax, so it reaches the magnitude and scale limits
    // together.
    const Case cases[] = {
        {"1.50", "1.50", 2},
        {"-0.001", "-0.001", 3},
        {"0", "0", 0},
        {"0.0", "0.0", 1},
        {"  12 ", "12", 0},
        {"+3.25", "3.25", 2},
        {".5", "0.5", 1},
        {"5.", "5", 0},
        {"007.10", "7.10", 2},
        {"-0", "0", 0},
        {"-0.00", "0.00", 2},
        {"123456.789", "123456.789", 3},
        {kMax, kMax, 0},
        {"-79228162514264337593543950335", "-79228162514264337593543950335", 0},
        {"7.9228162514264337593543950335", "7.9228162514264337593543950335", 28},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001", 28},
    };
    for (const auto& c : cases) {
        auto value = Decimal::Parse(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(value->ToString(), c.printed) << c.text;
        EXPECT_EQ(value->Scale(), c.scale) << c.text;
    }
}

TEST(DecimalTest, ParseRejectsOtherForms) {
    // The last entry is zero in value and still fails, because the limit of 28 applies to the
    // fraction digits written, not to the ones that matter.
    const char* cases[] = {
        "", " ", "-", "+", ".", "-.", "1.2.3", "1e3", "1,000", "1 000", "--1", "+-1", "0x10",
        "1-", "abc", "Infinity",
        "79228162514264337593543950336",    // 2^96
        "0.00000000000000000000000000001",  // 29 fraction digits
        "0.00000000000000000000000000000",
    };
    for (const char* text : cases) EXPECT_FALSE(Decimal::Parse(text).has_value()) << text;
}

TEST(DecimalTest, DefaultAndFromInt) {
    EXPECT_EQ(Decimal().ToString(), "0");
    EXPECT_EQ(Decimal().Scale(), 0);
    EXPECT_EQ(Decimal::FromInt(-42).ToString(), "-42");
    // The magnitude here is 2^63, which int64_t cannot hold, so simply negating the input would
    // overflow.
    EXPECT_EQ(Decimal::FromInt(std::numeric_limits<int64_t>::min()).ToString(),
              "-9223372036854775808");
}

TEST(DecimalTest, ComparesByValueWhateverTheScale) {
    EXPECT_EQ(D("1.5"), D("1.50"));
    EXPECT_EQ(D("0"), D("-0.000"));
    EXPECT_NE(D("1.5"), D("1.51"));
    EXPECT_LT(D("-1"), D("0.5"));
    EXPECT_LT(D("0.1"), D("0.10001"));
    EXPECT_GT(D("2"), D("1.999"));
    EXPECT_LT(D("-2"), D("-1.999"));
    // The left side without its point is exactly kMax. The right side brought to one fraction
    // digit ends in 330 against 335, so the two differ only in the last digit.
    EXPECT_GT(D("7922816251426433759354395033.5"), D("7922816251426433759354395033"));
}

TEST(DecimalTest, ComparesWhenOneSideCannotBeScaled) {
    // The large side scaled to 28 digits no longer fits even 128 bits.
    Decimal tiny = D("0.0000000000000000000000000001");
    // kMax times 10^28 is about 7.9e56, while 2^128 is about 3.4e38. The pairs are tried in both
    // orders and with both signs because the side that cannot be scaled may be either operand.
    EXPECT_GT(D(kMax), tiny);
    EXPECT_LT(D("-79228162514264337593543950335"), tiny);
    EXPECT_LT(tiny, D(kMax));
    EXPECT_GT(tiny, D("-79228162514264337593543950335"));
    EXPECT_NE(D(kMax), tiny);
}

TEST(DecimalTest, SumsTakeTheLargerScale) {
    struct Case {
        const char* a;
        const char* b;
        const char* sum;
        const char* difference;
    };
    // Trailing zeros of the larger scale survive: 1 - 1.00 gives "0.00". Two equal negatives
    // subtract to "0.0" without a sign, and the last row lands exactly on the maximum.
    const Case cases[] = {
        {"1.5", "0.25", "1.75", "1.25"},
        {"1.50", "1", "2.50", "0.50"},
        {"0.1", "0.2", "0.3", "-0.1"},
        {"1", "1.00", "2.00", "0.00"},
        {"-2.5", "-2.5", "-5.0", "0.0"},
        {"79228162514264337593543950334", "1", kMax, "79228162514264337593543950333"},
    };
    for (const auto& c : cases) {
        auto sum = Decimal::Add(D(c.a), D(c.b));
        auto difference = Decimal::Subtract(D(c.a), D(c.b));
        ASSERT_TRUE(sum.has_value()) << c.a << " + " << c.b;
        ASSERT_TRUE(difference.has_value()) << c.a << " - " << c.b;
        EXPECT_EQ(sum->ToString(), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(difference->ToString(), c.difference) << c.a << " - " << c.b;
        // The operators must agree with the named functions whenever the result fits.
        EXPECT_EQ((D(c.a) + D(c.b)).ToString(), c.sum);
        EXPECT_EQ((D(c.a) - D(c.b)).ToString(), c.difference);
    }
}

TEST(DecimalTest, SumsThatDoNotFitGiveNothing) {
    EXPECT_FALSE(Decimal::Add(D(kMax), D("1")).has_value());
    EXPECT_FALSE(Decimal::Subtract(D("-79228162514264337593543950335"), D("1")).has_value());
    EXPECT_FALSE(Decimal::Subtract(D(kMax), D("-1")).has_value());
    // Bringing the maximum to one fraction digit already overflows 96 bits.
    EXPECT_FALSE(Decimal::Add(D(kMax), D("0.0")).has_value());
    EXPECT_FALSE(Decimal::Add(D(kMax), D("0.0000000000000000000000000001")).has_value());
}

TEST(DecimalTest, OperatorsLogAnOverflowAndKeepTheLeftOperand) {
    LogCapture log;
    Decimal max = D(kMax);
    EXPECT_EQ((max + D("1")).ToString(), kMax);
    EXPECT_TRUE(log.Contains("overflows", spdlog::level::err));
    // Without this the second check could be met by the first message.
    log.Clear();
    Decimal min = D("-79228162514264337593543950335");
    // The exact result ends in 335.5 and needs one digit more than 96 bits hold. It counts as an
    // overflow and is not rounded.
    EXPECT_EQ((min - D("0.5")).ToString(), "-79228162514264337593543950335");
    EXPECT_TRUE(log.Contains("overflows", spdlog::level::err));
}

// The comparisons are exact, so a result one step away from the nearest double fails. kMax needs
// 96 significant bits and a double has 53, so it rounds up to 2^96.
TEST(DecimalTest, ToDoubleIsTheNearestDouble) {
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D("-1.50").ToDouble(), -1.5);
    EXPECT_EQ(D("0").ToDouble(), 0.0);
    EXPECT_EQ(D(kMax).ToDouble(), 79228162514264337593543950335.0);
    EXPECT_EQ(D("0.0000000000000000000000000001").ToDouble(), 1e-28);
}

}  // namespace
}  // namespace engine
