/*
 * Tests number formatting and parsing that must give the same text whatever locale the process is
 * in. Tables fix the written forms and the rejected inputs, random bit patterns check that
 * formatted values read back exactly, and a fixture repeats a few conversions under decimal-comma
 * locales. Parsers return an empty optional for text they do not accept in full. A last test
 * covers small display texts such as signed amounts and durations.
 */
#include "engine/util/Invariant.h"
#include "engine/util/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <string>

namespace engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(InvariantTest, FormatsDoublesShortestWithAFractionOnWholeValues) {
    struct Case {
        double value;
        const char* text;
    };
    // The digits are the fewest that read back to the same double. Whole values get ".0" so they
    // still look like reals, except in exponent form, where 1e20 stays "1e+20". Negative zero
    // keeps its sign.
    const Case cases[] = {
        {1.0, "1.0"},         {0.75, "0.75"},     {-3.0, "-3.0"},
        {0.0, "0.0"},         {-0.0, "-0.0"},     {0.1, "0.1"},
        {100.0, "100.0"},     {1e20, "1e+20"},    {1e-7, "1e-07"},
        {123456789012.0, "123456789012.0"},       {kNaN, "NaN"},
        {kInf, "Infinity"},   {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(Invariant::FormatDouble(c.value), c.text);
}

TEST(InvariantTest, FormatsFloatsShortestForTheFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // The digits must be the shortest for a float: 0.1f widened to double first would print as
    // 0.10000000149011612.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {-2.5f, "-2.5"},
        {16777216.0f, "16777216.0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(Invariant::FormatFloat(c.value), c.text);
}

TEST(InvariantTest, TheGeneralFormDropsTheFractionOfWholeValues) {
    // Same shortest digits as above, but 60 gives "60" where FormatFloat would give "60.0".
    const std::pair<float, const char*> cases[] = {{60.0f, "60"}, {7.5f, "7.5"}, {-3.0f, "-3"}, {0.1f, "0.1"}, {1e20f, "1e+20"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(Invariant::FormatGeneral(value), text);
}

TEST(InvariantTest, FormattedRealsReadBackExactly) {
    // The seed is fixed and the engine's sequence is set by the C++ standard, so a failing pattern
    // comes up again on the next run.
    std::mt19937_64 bits(20240601);
    for (int i = 0; i < 20000; ++i) {
        // Raw bits, not random values, are used so that tiny, huge and subnormal numbers all turn
        // up. The low 32 bits of the same pattern serve as the float.
        uint64_t pattern = bits();
        double d;
        std::memcpy(&d, &pattern, sizeof d);
        float f;
        auto low = static_cast<uint32_t>(pattern);
        std::memcpy(&f, &low, sizeof f);
        // NaN patterns have to be left out because NaN does not equal itself; infinities are
        // covered by the tables.
        if (std::isfinite(d)) {
            EXPECT_EQ(Invariant::ParseDouble(Invariant::FormatDouble(d)), d) << pattern;
        }
        if (std::isfinite(f)) {
            EXPECT_EQ(Invariant::ParseFloat(Invariant::FormatFloat(f)), f) << low;
        }
    }
}

TEST(InvariantTest, FormatsIntegers) {
    EXPECT_EQ(Invariant::FormatInt(0), "0");
    EXPECT_EQ(Invariant::FormatInt(-42), "-42");
    EXPECT_EQ(Invariant::FormatInt(1234567), "1234567");
    EXPECT_EQ(Invariant::FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(InvariantTest, ParseIntTakesBlanksAndOneSign) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    // Blanks may surround the number but not split it, and one sign is allowed. The range is
    // lopsided: 9223372036854775808 is rejected, while the same digits with a minus are the
    // smallest int64_t.
    const Case cases[] = {
        {"42", 42},
        {"+42", 42},
        {"-42", -42},
        {"  7 ", 7},
        {"\t-1\r\n", -1},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1,000", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Invariant::ParseInt(c.text), c.value) << c.text;
}

TEST(InvariantTest, ParseInt32KeepsTo32Bits) {
    EXPECT_EQ(Invariant::ParseInt32("2147483647"), 2147483647);
    EXPECT_EQ(Invariant::ParseInt32(" -2147483648"), std::numeric_limits<int32_t>::min());
    // One past either end of the 32-bit range gives nothing, although both values would fit
    // ParseInt; they are neither wrapped nor clamped.
    EXPECT_EQ(Invariant::ParseInt32("2147483648"), std::nullopt);
    EXPECT_EQ(Invariant::ParseInt32("-2147483649"), std::nullopt);
    EXPECT_EQ(Invariant::ParseInt32("+5"), 5);
}

TEST(InvariantTest, ParseDoubleTakesPlainAndExponentForms) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The word "Infinity" is accepted, but 1e400, which is too large for a double, gives nothing
    // and does not turn into infinity. Hex floats and a decimal comma are rejected as well.
    const Case cases[] = {
        {"1", 1.0},           {"1.0", 1.0},        {"1e3", 1000.0},      {"1E3", 1000.0},
        {".5", 0.5},          {"-0.25", -0.25},    {"+2.5", 2.5},        {" 3.5\t", 3.5},
        {"1e-3", 0.001},      {"Infinity", kInf},  {"-Infinity", -kInf}, {"1,5", std::nullopt},
        {"1.5x", std::nullopt}, {"", std::nullopt}, {"1e", std::nullopt}, {".", std::nullopt},
        {"+-1", std::nullopt}, {"0x1p3", std::nullopt}, {"1e400", std::nullopt},
        {"1 000", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Invariant::ParseDouble(c.text), c.value) << c.text;
    // Kept out of the table because NaN never compares equal, not even to itself.
    auto nan = Invariant::ParseDouble("NaN");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

TEST(InvariantTest, ParseFloatKeepsToTheFloatRange) {
    EXPECT_EQ(Invariant::ParseFloat("0.75"), 0.75f);
    EXPECT_EQ(Invariant::ParseFloat("3.4e38"), 3.4e38f);
    // Well within a double's range but above the largest float, about 3.4e38, so the limit applied
    // must be the float's.
    EXPECT_EQ(Invariant::ParseFloat("1e39"), std::nullopt);
    EXPECT_EQ(Invariant::ParseFloat("1,5"), std::nullopt);
}

/// Puts the process in a locale with a decimal comma for one test and restores it after.
class InvariantLocaleTest : public ::testing::Test {
protected:
    // Runs after a failed or skipped test too, so the locale does not leak into later ones. The C
    // locale goes last because installing a named C++ locale also sets the C one.
    void TearDown() override {
        std::locale::global(_savedGlobal);
        std::setlocale(LC_ALL, _savedC.c_str());
    }

    /// Formatting and parsing that would go wrong if anything consulted the locale.
    static void ExpectInvariantForms() {
        EXPECT_EQ(Invariant::FormatDouble(0.75), "0.75");
        EXPECT_EQ(Invariant::FormatFloat(-1.5f), "-1.5");
        EXPECT_EQ(Invariant::FormatDouble(1234567.0), "1234567.0");
        EXPECT_EQ(Invariant::FormatInt(1234567), "1234567");
        EXPECT_EQ(Invariant::ParseDouble("0.75"), 0.75);
        EXPECT_EQ(Invariant::ParseFloat("0.75"), 0.75f);
        EXPECT_EQ(Invariant::ParseDouble("0,75"), std::nullopt);
        // With '.' as the thousands separator this text would read as 1234.
        EXPECT_EQ(Invariant::ParseInt("1.234"), std::nullopt);
    }

private:
    // A default-constructed std::locale is a copy of the global one at that moment, so this saves
    // it before the test body runs.
    std::locale _savedGlobal;
    // Passing nullptr only queries the locale. The result is copied since a later setlocale call
    // may overwrite it.
    std::string _savedC = std::setlocale(LC_ALL, nullptr);
};

// Number punctuation with a decimal comma and dots between groups of three digits, so a stream
// using it would write 1234567 as "1.234.567". It needs no locale installed on the machine.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(InvariantLocaleTest, IgnoresTheCppGlobalLocale) {
    // The locale takes ownership of the facet and deletes it with its last user, so the plain new
    // needs no matching delete.
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    ExpectInvariantForms();
}

TEST_F(InvariantLocaleTest, IgnoresTheCLocale) {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    }
    // Proves that the comma is really in force; otherwise the checks below could pass without
    // testing anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ExpectInvariantForms();
}

}  // namespace
TEST(NumberTextTest, SignedHoursMinutesAndTotals) {
    EXPECT_EQ(NumberText::Signed(25), "+25");
    EXPECT_EQ(NumberText::Signed(-100), "-100");
    EXPECT_EQ(NumberText::Signed(0), "-0");
    EXPECT_EQ(NumberText::Signed(12000), "+12000");
    // Both parts are padded to two digits, but longer hours are not cut: 120 stays "120h".
    EXPECT_EQ(NumberText::HoursMinutes(1, 29), "01h29m");
    EXPECT_EQ(NumberText::HoursMinutes(0, 0), "00h00m");
    EXPECT_EQ(NumberText::HoursMinutes(120, 5), "120h05m");
    // The count may exceed the total and is written as given.
    EXPECT_EQ(NumberText::OfTotal(7, 5), "7/5");
}

}  // namespace engine
