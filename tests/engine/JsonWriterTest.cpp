/*
 * Pins down the text JsonWriter produces and how it reacts to calls in the wrong order. Expected
 * strings are compared byte for byte, and large sets of floats and doubles are parsed back with
 * nlohmann to show that no bit is lost. The misuse cases form a table that one parameterized test
 * runs: it brings a writer into a legal state, makes one wrong call, and checks the outcome for
 * the build type.
 */
#include "engine/json/JsonWriter.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::JsonWriter;

TEST(JsonWriterTest, NestedDocumentIsCompactByteForByte) {
    JsonWriter w;
    w.BeginObject();
    w.Key("a"); w.Int(1);
    w.Key("b"); w.BeginArray(); w.Float(1.0f); w.Double(2.5); w.EndArray();
    w.Key("c"); w.String("x");
    w.Key("d"); w.BeginObject();
      w.Key("e"); w.Null();
      w.Key("f"); w.Bool(true);
      w.Key("g"); w.BeginArray(); w.EndArray();
      w.Key("h"); w.BeginObject(); w.EndObject();
    w.EndObject();
    w.Key("i"); w.BeginArray();
      // The two extremes show that integers keep all their digits; a detour through double would
      // round both neighbours and UINT64_MAX itself.
      w.BeginArray(); w.Int(INT64_MIN); w.UInt(UINT64_MAX); w.EndArray();
      w.BeginObject(); w.Key("j"); w.Bool(false); w.EndObject();
      // Raw text counts as one finished value: the writer puts the comma before it but leaves its
      // contents as they are.
      w.Raw(R"({"pre":[1,2]})");
    w.EndArray();
    w.EndObject();

    EXPECT_EQ(w.Text(),
              R"({"a":1,"b":[1.0,2.5],"c":"x","d":{"e":null,"f":true,"g":[],"h":{}},)"
              R"("i":[[-9223372036854775808,18446744073709551615],{"j":false},{"pre":[1,2]}]})");
}

TEST(JsonWriterTest, TakeHandsOverTheTextAndStartsAfresh) {
    JsonWriter w;
    w.BeginArray(); w.Int(1); w.EndArray();

    EXPECT_EQ(w.Take(), "[1]");
    w.Bool(true);  // a new top-level value, not a second one
    EXPECT_EQ(w.Text(), "true");
}

// Each value gets a fresh writer, because a second top-level value on the same one is a misuse.
std::string WrittenFloat(float value) {
    JsonWriter w;
    w.Float(value);
    return w.Take();
}

std::string WrittenDouble(double value) {
    JsonWriter w;
    w.Double(value);
    return w.Take();
}

TEST(JsonWriterTest, FloatsAreShortestInvariantTextWithPointZeroOnWholeValues) {
    // The ".0" is added only where the shortest text has neither a point nor an exponent: 1234567
    // becomes "1234567.0", while "1e+20" stays as it is. The sign of -0.0 is kept.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {0.75f, "0.75"},
        {-3.0f, "-3.0"},
        {1e20f, "1e+20"},
        {1234567.0f, "1234567.0"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-7f, "1e-07"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {16777216.0f, "16777216.0"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(WrittenFloat(value), expected) << "for " << value;
    }
}

TEST(JsonWriterTest, DoublesAreShortestTextOfTheDouble) {
    // The same number reads differently by type: 0.1f widened to double is 0.10000000149011612,
    // although Float writes it as "0.1". Passing a float to Double therefore lengthens the text.
    const std::pair<double, const char*> cases[] = {
        {75.0, "75.0"},
        {0.1, "0.1"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {1e300, "1e+300"},
        {-2.5e-10, "-2.5e-10"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(WrittenDouble(value), expected) << "for " << value;
    }
}

// Three bad values give a single log line, and the array still holds three elements, so positions
// stay right for a reader.
TEST(JsonWriterTest, NonFiniteNumbersBecomeZeroWithOneLoggedError) {
    engine::LogCapture log;
    JsonWriter w;
    w.BeginArray();
    w.Float(std::numeric_limits<float>::quiet_NaN());
    w.Float(std::numeric_limits<float>::infinity());
    w.Double(-std::numeric_limits<double>::infinity());
    w.EndArray();

    EXPECT_EQ(w.Text(), "[0.0,0.0,0.0]");
    EXPECT_EQ(log.Count("not a JSON number"), 1u);
}

TEST(JsonWriterTest, StringsAndKeysAreEscapedAsStandardJson) {
    // The control-character case passes a length of 3 because its literal starts with a zero byte
    // and would otherwise become an empty string. The last two rows show that DEL and UTF-8
    // sequences pass through unescaped.
    const std::pair<std::string, const char*> cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"a/b", R"("a/b")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x7f", "\"\x7f\""},
        {"caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(expected);
        JsonWriter value;
        value.String(text);
        EXPECT_EQ(value.Text(), expected);

        JsonWriter key;
        key.BeginObject(); key.Key(text); key.Int(0); key.EndObject();
        EXPECT_EQ(key.Text(), "{" + std::string(expected) + ":0}");
        EXPECT_EQ(nlohmann::json::parse(key.Text()).begin().key(), text);
    }
}

// Every float read back by the reader's library is the float that was written: the table's
// values and a sweep over the whole float range.
TEST(JsonWriterTest, FloatsReadBackExactlyWithNlohmann) {
    std::vector<float> values = {0.1f, 1.0f, 0.75f, -3.0f, 1e20f, 1234567.0f, 3.4028235e38f, 1e-7f,
                                 std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()};
    // The counter is 64 bits wide because a 32-bit one could never exceed UINT32_MAX and the loop
    // would not end. The step gives about 50,000 patterns, near 100 for each pairing of sign and
    // exponent.
    for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 85903) {
        float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        // NaN and infinity are left out because they are written as 0.0 and cannot read back as
        // themselves.
        if (std::isfinite(value)) values.push_back(value);
    }
    JsonWriter w;
    w.BeginArray();
    for (float value : values) w.Float(value);
    w.EndArray();

    auto read = nlohmann::json::parse(w.Text());
    ASSERT_EQ(read.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // Bits are compared because == would accept -0.0 for 0.0. The parser holds a double, so
        // the text must survive both the parse and the narrowing to float.
        ASSERT_EQ(std::bit_cast<uint32_t>(read[i].get<float>()), std::bit_cast<uint32_t>(values[i]))
            << "wrote " << WrittenFloat(values[i]);
    }
}

TEST(JsonWriterTest, DoublesReadBackExactlyWithNlohmann) {
    // The fixed seed repeats the same values on each run. Random bit patterns reach tiny and huge
    // exponents alike, where a uniform range would give mostly large numbers.
    std::mt19937_64 random(20240611);
    std::vector<double> values = {75.0, 0.1, std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min()};
    while (values.size() < 20000) {
        double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) values.push_back(value);
    }
    JsonWriter w;
    w.BeginArray();
    for (double value : values) w.Double(value);
    w.EndArray();

    auto read = nlohmann::json::parse(w.Text());
    ASSERT_EQ(read.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(std::bit_cast<uint64_t>(read[i].get<double>()), std::bit_cast<uint64_t>(values[i]))
            << "wrote " << WrittenDouble(values[i]);
    }
}

// The legal preparation and the wrong call are kept apart so that the test can take the text
// between them.
struct Misuse {
    const char* name;
    std::function<void(JsonWriter&)> setUp;
    std::function<void(JsonWriter&)> wrongCall;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const Misuse& value, std::ostream* out) { *out << value.name; }

class JsonWriterMisuseTest : public ::testing::TestWithParam<Misuse> {};

// Debug builds stop at the mistake; others log it and leave the text as it was.
TEST_P(JsonWriterMisuseTest, AssertsInDebugAndOtherwiseLogsAndIgnores) {
    JsonWriter w;
    GetParam().setUp(w);
    std::string before = w.Text();
    engine::LogCapture log;

    // In a debug build the call runs in a child process that must die with this message. With
    // NDEBUG it runs right here, which is why the writer and the log can be examined below.
    EXPECT_DEBUG_DEATH(GetParam().wrongCall(w), "mis-nested");

#ifdef NDEBUG
    EXPECT_EQ(w.Text(), before);
    EXPECT_TRUE(log.Contains("JsonWriter", spdlog::level::err));
#endif
}

// The final lambda turns each name into part of the test's name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonWriterMisuseTest,
    ::testing::Values(
        Misuse{"ValueWhereKeyIsRequired", [](JsonWriter& w) { w.BeginObject(); }, [](JsonWriter& w) { w.Int(1); }},
        Misuse{"ArrayWhereKeyIsRequired", [](JsonWriter& w) { w.BeginObject(); w.Key("a"); w.Int(1); },
               [](JsonWriter& w) { w.BeginArray(); }},
        Misuse{"EndObjectInsideArray", [](JsonWriter& w) { w.BeginArray(); }, [](JsonWriter& w) { w.EndObject(); }},
        Misuse{"EndArrayInsideObject", [](JsonWriter& w) { w.BeginObject(); }, [](JsonWriter& w) { w.EndArray(); }},
        Misuse{"EndObjectAfterKey", [](JsonWriter& w) { w.BeginObject(); w.Key("a"); },
               [](JsonWriter& w) { w.EndObject(); }},
        Misuse{"KeyAfterKey", [](JsonWriter& w) { w.BeginObject(); w.Key("a"); }, [](JsonWriter& w) { w.Key("b"); }},
        Misuse{"KeyInsideArray", [](JsonWriter& w) { w.BeginArray(); }, [](JsonWriter& w) { w.Key("a"); }},
        Misuse{"KeyAtTopLevel", [](JsonWriter&) {}, [](JsonWriter& w) { w.Key("a"); }},
        Misuse{"EndWithNothingOpen", [](JsonWriter&) {}, [](JsonWriter& w) { w.EndArray(); }},
        Misuse{"SecondTopLevelValue", [](JsonWriter& w) { w.BeginObject(); w.EndObject(); },
               [](JsonWriter& w) { w.String("x"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
