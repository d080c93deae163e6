/*
 * Exercises the manager that fills a zone's chests with rewards, places an event on one of them
 * and keeps the outcome in the save. The fixture builds three chests after the stage is loaded,
 * has the manager find them and leaves Bind to the tests. Bind works on the saved list itself, so
 * a test can open a chest or advance the fake clock, bind again and compare the chests with their
 * records. Default loot and chest fields must be set before the bind that is to use them.
 */
#include "ShellFixture.h"

#include "core/flags/Currency.h"
#include "engine/Log.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "flow/zone/ZoneContentManager.h"
#include "progression/rewards/IntReward.h"
#include "progression/rewards/LootTable.h"
#include "support/ContentSnippet.h"
#include "support/SetFields.h"
#include "world/openables/Chest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace engine;
using namespace std::chrono;
using Json = nlohmann::json;

namespace game {
namespace {

constexpr int64_t kDay = 86400;

/// The harbour zone with the zone content manager on the game root, a default loot bag of ten
/// coins and three chests: "Gold" holds an authored reward, every chest can take an event.
class ZoneContentTest : public flowtest::ShellTest {
protected:
    ZoneContentTest() : ShellTest(testsupport::FixtureContent("shell"), Managers()) {
        Clock::SetFake(sys_days(2024y / May / 1), hours(0));
        Engine().content().CreateAsset<Currency>("Coins", {"default"});
        Engine().content().CreateAsset<IntReward>("Ten", {}, {{"Reward", "Coins"}, {"Value", 10}});
        Engine().content().CreateAsset<IntReward>("Hundred", {}, {{"Reward", "Coins"}, {"Value", 100}});
        // A single entry with full chance makes each draw from Bag give Ten, so the tests need no
        // seed for rewards.
        Engine().content().CreateAsset<LootTable>("Bag", {}, {{"Table", {{{"Reward", "Ten"}, {"PercentChance", 1.0f}}}}});
        opened = Engine().content().CreateAsset<BoolGameFlag>("AlwaysOpen", {"default"});
        LoadStage("Harbour");
        GameServerDataController::PlayerBound.Raise();  // the account step, done
        Step();
        testsupport::SetFields(Zones(), {{"defaultLoot", "Bag"}});
        for (const char* name : {"Gold", "Left", "Right"}) {
            // Naming an event template is what lets a chest hold an event; a later test empties
            // the field to rule events out.
            Json chest = {{"type", "Chest"}, {"eventTemplate", "UI MANAGER"}};
            if (name == std::string("Gold")) chest["Reward"] = "Hundred";
            testsupport::BuildFromJson({{"name", name},
                                        {"components", Json::array({{{"type", "UniqueKey"}, {"Id", std::string("key-") + name}},
                                                                    chest})}});
        }
        // The chests were made after the stage loaded, so the manager must look again before it
        // can bind them.
        Zones().FindSceneObjects();  // as a scene load does
    }
    ~ZoneContentTest() override { Clock::ClearFake(); }

    // Static because the list is needed for the base constructor, before this object's own part
    // exists.
    static std::vector<std::string> Managers() {
        std::vector<std::string> managers = kShellManagers;
        managers.push_back("ZoneContentManager");
        return managers;
    }
    static ZoneContentManager& Zones() { return *ZoneContentManager::Instance; }
    static Chest* ChestNamed(const std::string& name) {
        for (const auto& ref : Zones().Chests()) {
            if (ref && ref->gameObject()->name() == name) return ref.Get();
        }
        return nullptr;
    }
    /// The bind a scene load makes, on the save's list.
    void Bind() { Zones().Bind(Zones_()); }
    // Returned by reference so that Bind fills the list in the game data, not a copy.
    static engine::SharedList<ZoneSaveData>& Zones_() { return GamePersistence::Instance->GameData().ZoneDatas; }
    // Harbour's record comes first and stays there when a later scene adds its own; the list must
    // not be empty here.
    const ZoneSaveData& Record() const { return *Zones_()[0]; }
    std::shared_ptr<ZoneChestData> ChestRecord(const std::string& name) const {
        return Record().ChestData.Find([&](const auto& r) { return r->Key == "key-" + name; });
    }
    int Events() const {
        return static_cast<int>(std::count_if(Record().ChestData.begin(), Record().ChestData.end(),
                                               [](const auto& r) { return r->HasEvent; }));
    }
    static void Open(const std::string& name) {
        Chest* chest = ChestNamed(name);
        chest->SetState(true);
        chest->OnOpen.Invoke();
    }

    BoolGameFlag* opened = nullptr;
};

// Gold keeps its authored Hundred, while Left and Right draw Ten from the default loot.
TEST_F(ZoneContentTest, AZoneBoundForTheFirstTimeFillsItsEmptyChestsAndPlacesOneEvent) {
    const int64_t now = Clock::UnixSeconds();
    Bind();
    ASSERT_EQ(Zones_().size(), 1u) << "the save's bind made the record, this bind found it";
    EXPECT_EQ(Record().ZoneName, "Harbour");
    EXPECT_EQ(Record().GenerationTimestamp, now);
    EXPECT_EQ(Record().ChestPopulationTimestamp, now);
    ASSERT_EQ(Record().ChestData.size(), 3u) << "the records are in the saved list before any save";
    EXPECT_EQ(ChestNamed("Gold")->Reward()->name(), "Hundred");
    EXPECT_EQ(ChestRecord("Gold")->RewardName, "Hundred");
    for (const char* name : {"Left", "Right"}) {
        ASSERT_NE(ChestNamed(name)->Reward(), nullptr) << name;
        EXPECT_EQ(ChestRecord(name)->RewardName, "Ten");
        EXPECT_FALSE(ChestRecord(name)->Opened);
    }
    EXPECT_EQ(Events(), 1);
    for (const char* name : {"Gold", "Left", "Right"}) EXPECT_EQ(ChestNamed(name)->HasEvent(), ChestRecord(name)->HasEvent);
}

TEST_F(ZoneContentTest, ChestsRefillOnlyWhenMoreThanADayHasPassedAndAnOpenedOneStaysOpenUntilThen) {
    Bind();
    Open("Left");
    EXPECT_TRUE(ChestRecord("Left")->Opened);
    // This iterator into ChestData is good only while the list is not regrown, so it is used
    // before the bind that refills. With the count of one, it shows the event stayed on the same
    // chest.
    const auto eventBefore = std::find_if(Record().ChestData.begin(), Record().ChestData.end(), [](const auto& r) { return r->HasEvent; });
    // Only the chest is shut; its record still says Opened, and the next bind opens the chest from
    // it.
    ChestNamed("Left")->SetState(false);  // the zone loads afresh

    // Exactly 86400 seconds is not yet more than a day; the second added further down makes 86401
    // and brings the refill.
    Clock::Advance(seconds(kDay));
    Bind();
    EXPECT_EQ(Record().ChestPopulationTimestamp, Clock::UnixSeconds() - kDay) << "no refill at exactly a day";
    EXPECT_TRUE(ChestNamed("Left")->IsOpen());
    EXPECT_EQ(Events(), 1) << "the period's event stays where it was";
    EXPECT_TRUE((*eventBefore)->HasEvent);

    Clock::Advance(seconds(1));
    Bind();
    EXPECT_EQ(Record().ChestPopulationTimestamp, Clock::UnixSeconds());
    EXPECT_FALSE(ChestNamed("Left")->IsOpen());
    EXPECT_FALSE(ChestRecord("Left")->Opened);
    EXPECT_EQ(Events(), 1) << "one event in the new period";
    EXPECT_EQ(Record().ChestData.size(), 3u);
    // Still the time of the first bind, 86401 seconds ago, while the population time has moved to
    // now.
    EXPECT_EQ(Record().GenerationTimestamp, Clock::UnixSeconds() - kDay - 1) << "written once";
}

TEST_F(ZoneContentTest, NoEventIsPlacedWhenEveryChestIsOpenOrNoneCanHoldOne) {
    opened->Set(true);
    for (const char* name : {"Gold", "Left", "Right"}) testsupport::SetFields(*ChestNamed(name), {{"Opened", "AlwaysOpen"}});
    Bind();
    EXPECT_EQ(Events(), 0);
    EXPECT_TRUE(ChestRecord("Left")->Opened) << "a new record takes the chest's opened flag";

    Clock::Advance(seconds(kDay + 1));
    // With the flag lowered the chests no longer count as open through it, so the emptied template
    // has to account for the lack of an event.
    opened->Set(false);
    for (const char* name : {"Gold", "Left", "Right"}) testsupport::SetFields(*ChestNamed(name), {{"eventTemplate", ""}});
    Bind();
    EXPECT_EQ(Events(), 0);
}

TEST_F(ZoneContentTest, TheZonesRecordsAreSavedWhereverTheSaveIsMade) {
    Bind();
    Open("Right");
    // Leaving the zone without saving it first shows that opening the chest had already updated
    // the saved list.
    Scenes().LoadScene(Scene("Pinball"), 0);
    ASSERT_TRUE(StepUntil([&] { return Scenes().LoadComplete() && !Scenes().Loading(); }));
    ASSERT_EQ(Scenes().CurrentSceneInfo(), Scene("Pinball"));
    Zones().Save();
    ASSERT_EQ(Zones_().size(), 2u) << "the minigame has a record of its own, never filled";
    EXPECT_TRUE(Zones_()[1]->ChestData.empty());
    EXPECT_EQ(Record().ChestData.size(), 3u);
    EXPECT_TRUE(ChestRecord("Right")->Opened) << "the open chest is in the saved list though no zone saved it";
}

TEST_F(ZoneContentTest, AnEmptyDrawLeavesItsChestWithoutARewardAndAGroupGetsItsRecordAtOnce) {
    // The one entry names no reward, so a draw from it yields nothing: Left ends with a null
    // reward and an empty name, while Gold keeps its authored one.
    Engine().content().CreateAsset<LootTable>("Holes", {}, {{"Table", {{{"PercentChance", 1.0f}}}}});
    testsupport::SetFields(Zones(), {{"defaultLoot", "Holes"}});
    testsupport::BuildFromJson({{"name", "Activities"},
                                {"components", Json::array({{{"type", "UniqueKey"}, {"Id", "group-1"}},
                                                            {{"type", "ZoneActivityGroup"}}})}});
    Zones().FindSceneObjects();
    Bind();
    EXPECT_EQ(ChestNamed("Left")->Reward(), nullptr);
    EXPECT_EQ(ChestRecord("Left")->RewardName, "");
    EXPECT_EQ(ChestRecord("Gold")->RewardName, "Hundred");
    ASSERT_EQ(Record().ActivityGroupData.size(), 1u) << "in the saved list before any save";
    EXPECT_EQ(Record().ActivityGroupData[0]->Key, "group-1");
    EXPECT_EQ(Record().ActivityGroupData[0]->ActivityPopulationTimestamp, Clock::UnixSeconds()) << "rolled at once";
}

TEST_F(ZoneContentTest, ABindWithNoSceneCurrentMakesNoRecordAndAManagerThatGoesAwayLetsGo) {
    // With the object behind Scenes gone there is no current scene to make a record for, so Bind
    // must leave the list as it was. A local list is used so that it starts empty.
    Object::Destroy(Scenes().gameObject());
    Step();
    engine::SharedList<ZoneSaveData> records;
    Zones().Bind(records);
    EXPECT_TRUE(records.empty());

    // Counted before the second manager is built, so that an equal count at the end means its
    // subscription went with it.
    const size_t listening = Engine().scenes().sceneLoaded.SubscriberCount();
    auto* local = testsupport::BuildWith<ZoneContentManager>("Zone Content");
    EXPECT_EQ(ZoneContentManager::Instance.Get(), local);
    Object::Destroy(local->gameObject());
    Step();
    // Instance is not handed back to the manager used above, so Zones must not be called from here
    // on.
    EXPECT_EQ(ZoneContentManager::Instance.Get(), nullptr);
    EXPECT_EQ(Engine().scenes().sceneLoaded.SubscriberCount(), listening);
}

}  // namespace
}  // namespace game
