/*
 * Checks the JSON form of records and how forgiving reading is. A record lists its fields once in
 * a Fields template, and both ToJson and FromJson call it with their own visitor, so names and
 * order are the same in both directions. Fields that are absent or unusable in the text keep the
 * value the record already had, which is why the records here start with distinctive defaults.
 */
#include "engine/Log.h"
#include "engine/core/SharedList.h"
#include "engine/serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace engine;

namespace {

enum class Kind { Zero, One, Two };

struct Item {
    std::string Id;
    bool Owned = false;
    template <class F>
    void Fields(F& f) {
        f("Id", Id);
        f("Owned", Owned);
    }
};

struct Settings {
    bool MusicEnabled = true;
    float MusicVolume = 0.75f;
    template <class F>
    void Fields(F& f) {
        f("MusicEnabled", MusicEnabled);
        f("MusicVolume", MusicVolume);
    }
};

struct Root {
    int Version = 1;
    Kind Type = Kind::Two;
    float Scale = 1.0f;
    double Ratio = 0.1;
    std::string Name = "a \"quoted\"\nname";
    SharedList<Item> Items;
    Settings Audio;
    // Null by default, yet it is written as a Settings object with its default values, as the
    // expected text below shows.
    std::shared_ptr<Settings> Extra;
    std::vector<std::string> Tags{"x", "y"};
    template <class F>
    void Fields(F& f) {
        f("Version", Version);
        f("Type", Type);
        f("Scale", Scale);
        f("Ratio", Ratio);
        f("Name", Name);
        // The third argument is an older name accepted when reading; writing uses "Items".
        f("Items", Items, "OldItems");
        f("Audio", Audio);
        f("Extra", Extra);
        f("Tags", Tags);
    }
};

TEST(JsonSerializerTest, WritesCompactJsonInFieldOrderWithEnumsAsIntegersAndShortFloats) {
    Root root;
    auto item = std::make_shared<Item>();
    item->Id = "hat";
    root.Items.Add(item);
    EXPECT_EQ(ToJson(root),
              R"({"Version":1,"Type":2,"Scale":1.0,"Ratio":0.1,"Name":"a \"quoted\"\nname",)"
              R"("Items":[{"Id":"hat","Owned":false}],"Audio":{"MusicEnabled":true,"MusicVolume":0.75},)"
              R"("Extra":{"MusicEnabled":true,"MusicVolume":0.75},"Tags":["x","y"]})");
}

// Scale is given as the integer 2 and still fills a float. Name is absent and keeps its default,
// and the nested unknown object is passed over.
TEST(JsonSerializerTest, ReadsTolerantlyKeepingDefaultsIgnoringUnknownKeysAndAcceptingAliases) {
    Root root;
    std::string error;
    ASSERT_TRUE(FromJson(R"({"Version":3,"Scale":2,"Unknown":{"deep":[1]},"OldItems":[{"Id":"a","Owned":true}],"Type":"1"})",
                         root, &error));
    EXPECT_EQ(root.Version, 3);
    EXPECT_EQ(root.Scale, 2.0f);
    EXPECT_EQ(root.Name, "a \"quoted\"\nname");
    ASSERT_EQ(root.Items.size(), 1u);
    EXPECT_TRUE(root.Items[0]->Owned);
    EXPECT_EQ(root.Type, Kind::Two);  // "1" is no enum value: logged, default kept
}

TEST(JsonSerializerTest, TextThatIsNotJsonLeavesTheRecordUntouched) {
    Root root;
    root.Version = 9;
    std::string error;
    // The text breaks off after a complete Version of 1, so 9 surviving shows that nothing is
    // assigned until the whole text has parsed.
    EXPECT_FALSE(FromJson("{\"Version\": 1,", root, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(root.Version, 9);
}

TEST(JsonSerializerTest, NumbersIgnoreTheUserLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A copy is needed, because later setlocale calls may overwrite the string that the pointer
    // refers to.
    std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    Settings s;
    s.MusicVolume = 0.5f;
    std::string text = ToJson(s);
    Settings back;
    FromJson(text, back);
    // The locale belongs to the whole process, so it is put back before the checks and later tests
    // do not run with a decimal comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, R"({"MusicEnabled":true,"MusicVolume":0.5})");
    EXPECT_EQ(back.MusicVolume, 0.5f);
}

TEST(JsonSerializerTest, SharedListsShareTheirRecords) {
    SharedList<Item> a;
    // Copying the list copies a handle to the same storage: an item added through one is seen
    // through the other, and both hold the same Item.
    SharedList<Item> b = a;
    auto item = std::make_shared<Item>();
    a.Add(item);
    EXPECT_TRUE(b.SameAs(a));
    EXPECT_EQ(b[0], item);
    item->Owned = true;
    EXPECT_TRUE(b[0]->Owned);
}

}  // namespace
