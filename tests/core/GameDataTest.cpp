/*
 * Compares the JSON text of a saved game with texts written out by hand, so that a change to a
 * key, its order or a number format shows up. A fresh save and a fully filled one are written, and
 * the filled text is also read and written again. Two shorter texts in older shapes check what
 * reading accepts and which defaults it fills in.
 */
#include "core/save/GameData.h"
#include "engine/serialization/JsonSerializer.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The compiler joins the adjacent literals into one line without spaces between them, which is the
// compact form ToJson must produce.
constexpr const char* kFreshSave =
    R"({"Version":3,"GameFlagDatas":[],"PickupDatas":[],"QuestDatas":[],"ChallengeQuestDatas":[],)"
    R"("WorldQuestDatas":[],"CustomizationObjectDatas":[],"ZoneDatas":[],)"
    R"("AudioData":{"MusicEnabled":true,"SfxEnabled":true,"MusicVolume":1.0,"SfxVolume":1.0},)"
    R"("RecordEpisode":{"BatteryRechargeTimestamp":0},"PlayerCustomizationData":{"equippedItems":[]}})";

// Holds the same data as FullRecord(), so the two must be changed together. The large negative
// timestamp still fits a signed 64-bit integer, but a double could not be relied on to keep all
// its digits.
constexpr const char* kFullSave =
    R"({"Version":7,"GameFlagDatas":[{"_id":"f1","name":"Coins","value":"120"}],)"
    R"("PickupDatas":[{"Key":"1111 - Sock","Name":"Sock","Collected":true}],)"
    R"("QuestDatas":[{"Id":"q1","Name":"Daily \"Wash\"","Completed":true,"Claimed":false,"Active":true,"QuestType":1}],)"
    R"("ChallengeQuestDatas":[],"WorldQuestDatas":[],)"
    R"("CustomizationObjectDatas":[{"Id":"hat-01","Name":"Red Hat","Owned":true}],)"
    R"("ZoneDatas":[{"ZoneName":"Meadow","GenerationTimestamp":1700000000,"ChestPopulationTimestamp":1700086401,)"
    R"("ChestData":[{"Key":"c1","RewardName":"Coins100","HasEvent":true,"Opened":false}],)"
    R"("ActivityGroupData":[{"Key":"g1","ActivityPopulationTimestamp":-1,)"
    R"("Activities":[{"Key":"a1","Completed":false,"Active":true}]}]}],)"
    R"("AudioData":{"MusicEnabled":false,"SfxEnabled":true,"MusicVolume":0.75,"SfxVolume":1.0},)"
    R"("RecordEpisode":{"BatteryRechargeTimestamp":-8584937498770000000},)"
    R"("PlayerCustomizationData":{"equippedItems":["hat-01","shoe-02"]}})";

// The values are passed in braces, so they must come in the order T takes them and a narrowing
// conversion does not compile. Fields left out keep their defaults.
template <class T, class... A>
std::shared_ptr<T> Make(A&&... fields) {
    return std::make_shared<T>(T{std::forward<A>(fields)...});
}

GameData FullRecord() {
    GameData data(7);
    data.GameFlagDatas.Add(Make<GameFlagData>("f1", "Coins", "120"));
    data.PickupDatas.Add(Make<CollectibleData>("1111 - Sock", "Sock", true));
    // Filled by name because some fields stay at their defaults: Claimed is not set here and
    // appears as false in the text.
    auto quest = std::make_shared<QuestData>();
    quest->Id = "q1";
    quest->Name = "Daily \"Wash\"";
    quest->Completed = true;
    quest->Active = true;
    quest->QuestType = QuestType::Daily;
    // The time differs on each run, so the byte comparison would fail if it ever reached the text.
    quest->StartDate = std::chrono::system_clock::now();  // never written
    data.QuestDatas.Add(quest);
    data.CustomizationObjectDatas.Add(Make<CustomizationObjectData>("hat-01", "Red Hat", true));
    auto zone = Make<ZoneSaveData>();
    zone->ZoneName = "Meadow";
    zone->GenerationTimestamp = 1700000000;
    zone->ChestPopulationTimestamp = 1700086401;
    zone->ChestData.Add(Make<ZoneChestData>("c1", "Coins100", true, false));
    auto group = Make<ZoneActivityGroupData>();
    group->Key = "g1";
    group->ActivityPopulationTimestamp = -1;
    group->Activities.Add(Make<ZoneActivityData>("a1", false, true));
    zone->ActivityGroupData.Add(group);
    data.ZoneDatas.Add(zone);
    data.AudioData->MusicEnabled = false;
    // 0.75 has an exact binary form, so it is written without rounding digits.
    data.AudioData->MusicVolume = 0.75f;
    data.RecordEpisode->BatteryRechargeTimestamp = -8584937498770000000;
    data.PlayerCustomizationData->equippedItems = {"hat-01", "shoe-02"};
    return data;
}

TEST(GameDataTest, AFreshSaveIsWrittenCompactWithEveryKeyInOrder) {
    EXPECT_EQ(engine::ToJson(GameData(3)), kFreshSave);
}

TEST(GameDataTest, EveryNestedRecordIsWrittenByteForByteAndReadsBackToTheSameText) {
    EXPECT_EQ(engine::ToJson(FullRecord()), kFullSave);
    GameData read;
    ASSERT_TRUE(engine::FromJson(kFullSave, read));
    // Comparing text again covers all written fields at once, without an equality operator on the
    // records.
    EXPECT_EQ(engine::ToJson(read), kFullSave);
    EXPECT_EQ(read.QuestDatas[0]->QuestType, QuestType::Daily);
}

TEST(GameDataTest, TheOlderQuestKeyIsAcceptedOnReadAndWrittenUnderTheCurrentOne) {
    GameData read;
    // The list comes under the key "DailyQuestDatas" and the number 4 must be read as
    // QuestType::Login.
    ASSERT_TRUE(engine::FromJson(R"({"Version":2,"DailyQuestDatas":[{"Name":"Login Day 1","QuestType":4}]})", read));
    ASSERT_EQ(read.QuestDatas.size(), 1u);
    EXPECT_EQ(read.QuestDatas[0]->Name, "Login Day 1");
    EXPECT_EQ(read.QuestDatas[0]->QuestType, QuestType::Login);
    // The search text starts with the quote before QuestDatas, so the older key, which has "Daily"
    // in between, cannot match it. The missing Id is written as an empty string.
    EXPECT_NE(engine::ToJson(read).find(R"("QuestDatas":[{"Id":"","Name":"Login Day 1")"), std::string::npos);
}

TEST(GameDataTest, AnOlderTextMissingKeysReadsWithEmptyListsAndDefaultRecords) {
    // Starts at 9 so that ending up with 3 proves the version was read from the text and not left
    // over.
    GameData read(9);
    ASSERT_TRUE(engine::FromJson(R"({"Version":3,"GameFlagDatas":[{"name":"Coins","value":"5"}]})", read));
    GameData expected(3);
    expected.GameFlagDatas.Add(Make<GameFlagData>("", "Coins", "5"));
    EXPECT_EQ(engine::ToJson(read), engine::ToJson(expected));
}

}  // namespace
}  // namespace game
