/*
 * Checks how std::map fields are read from and written to JSON objects, with enum, string and
 * integer keys. One record with a map of each kind passes through FromJson and ToJson, which visit
 * it through its Fields method. A key that does not fit its map is logged as an error and dropped,
 * while the rest of the record still loads.
 */
#include "engine/Log.h"
#include "engine/serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engine;

namespace {

enum class Kind { Plain, Daily, World };

struct Icons {
    std::map<Kind, std::string> ByKind;
    std::map<std::string, int> ByName;
    std::map<int, float> ByNumber;
    template <class F>
    void Fields(F& f) {
        f("ByKind", ByKind);
        f("ByName", ByName);
        f("ByNumber", ByNumber);
    }
};

}  // namespace

// Names stand in the order of the enum's values, so index 1 is Daily. The specialisation has to be
// outside the unnamed namespace, which does not enclose engine, and ahead of the first use of the
// names.
template <>
inline constexpr auto engine::kEnumNames<Kind> = std::array<std::string_view, 3>{"Plain", "Daily", "World"};

namespace {

// The key "2" is read as World by its value but written back by name. ByName comes out with "a"
// first because std::map sorts its keys, not because of the order in the text.
TEST(DictionaryFieldTest, ReadsKeysByNameOrNumberAndWritesThemBackAsAnObject) {
    Icons icons;
    ASSERT_TRUE(FromJson(R"({"ByKind": {"Daily": "icons/daily", "2": "icons/world"},
                             "ByName": {"b": 2, "a": 1}, "ByNumber": {"-3": 0.5}})",
                         icons));
    EXPECT_EQ(icons.ByKind, (std::map<Kind, std::string>{{Kind::Daily, "icons/daily"}, {Kind::World, "icons/world"}}));
    EXPECT_EQ(icons.ByName, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(icons.ByNumber, (std::map<int, float>{{-3, 0.5f}}));
    EXPECT_EQ(ToJson(icons),
              R"({"ByKind":{"Daily":"icons/daily","World":"icons/world"},"ByName":{"a":1,"b":2},"ByNumber":{"-3":0.5}})");
}

TEST(DictionaryFieldTest, AKeyThatIsNoKeyOfTheDictionaryIsReportedAndLeftOut) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"ByKind": {"Weekly": "x", "Daily": "d"}})", "ByKind[Weekly]"},
        {R"({"ByKind": {"1x": "x", "Daily": "d"}})", "ByKind[1x]"},
        {R"({"ByKind": ["Daily"]})", "expected a dictionary object"},
        {R"({"ByNumber": {"one": 1.0}})", "ByNumber[one]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh capture for each case, so an earlier case's message cannot satisfy this one.
        LogCapture log;
        Icons icons;
        ASSERT_TRUE(FromJson(c.text, icons));
        EXPECT_TRUE(log.Contains(c.problem, spdlog::level::err));
        // The bad key must not add an entry: the first two cases keep at most Daily, the others
        // have nothing to keep.
        EXPECT_LE(icons.ByKind.size(), 1u);
        EXPECT_TRUE(icons.ByNumber.empty());
    }
}

}  // namespace
