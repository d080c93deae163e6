/*
 * Takes the save from loading through binding to storing, and checks which records win, in what
 * order the steps are announced and which occasions write. A test first puts its data in
 * Preferences, then builds the game root and raises PlayerBound, which starts the load. What the
 * server holds has to be filled in between those two, because the merge happens on that event.
 * Results are read from the flags, from the live GameData, from Preferences or straight from the
 * store file, depending on how far the data should have travelled.
 */
#include "core/flags/BoolGameFlag.h"
#include "core/flags/Currency.h"
#include "core/save/ClearDataButton.h"
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/serialization/JsonSerializer.h"
#include "engine/ui/Button.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using namespace engine;

namespace game {
namespace {

using Flags = std::vector<std::pair<std::string, std::string>>;

class GamePersistenceTest : public testsupport::GameStateTest {
protected:
    GamePersistenceTest() {
        // The order matters: new records are expected as Coins, then IntroSeen.
        coins = MakeFlag<Currency>("Coins");
        introSeen = MakeFlag<BoolGameFlag>("IntroSeen");
    }

    /// The game root, started, and the account step reported over.
    void Launch() {
        root = testsupport::MakeGameRoot(kSaveManagers, DataVersion(3));
        // Lets the flags load before PlayerBound asks for the bind; without this step the bind
        // would wait for a later frame.
        Step();
        GameServerDataController::PlayerBound.Raise();
    }
    // Stores a version 3 save that holds these flag records and defaults elsewhere. Call it before
    // PlayerBound is raised, since the load reads this key.
    static void StoreLocalSave(const Flags& flags) {
        GameData data(3);
        for (const auto& [name, value] : flags) data.GameFlagDatas.Add(Record(name, value));
        Preferences::SetString(GamePersistence::kGameDataKey, ToJson(data));
    }
    static std::shared_ptr<GameFlagData> Record(const std::string& name, const std::string& value) {
        auto record = std::make_shared<GameFlagData>();
        record->name = name;
        record->value = value;
        return record;
    }
    /// What the store file holds right now, with no save or flush first.
    std::string OnDiskNow(const std::string& key) const {
        // Reads the file itself, because Preferences could answer from memory with a value not yet
        // written. A missing or broken file parses to a discarded value instead of throwing, and
        // so gives the empty string, as does a missing key.
        std::ifstream in(_data.Path() / "prefs.json");
        auto json = nlohmann::json::parse(in, nullptr, false);
        return json.is_object() && json.contains(key) ? json[key].get<std::string>() : "";
    }
    std::vector<std::string> SavedFlags() {
        std::vector<std::string> out;
        // Keeps the list's order, so comparing the result checks the order of the records as well
        // as their values.
        for (const auto& r : Persistence().GameData().GameFlagDatas) out.push_back(r->name + "=" + r->value);
        return out;
    }

    Currency* coins = nullptr;
    BoolGameFlag* introSeen = nullptr;
    GameObject* root = nullptr;
};

TEST_F(GamePersistenceTest, AFirstOfflineLaunchStartsAFreshSaveWithOneRecordPerFlag) {
    LogCapture log;
    Launch();
    ASSERT_TRUE(Persistence().Bound());
    // With no account there was no merge, so the key stays absent rather than "false".
    EXPECT_FALSE(Preferences::HasKey(GamePersistence::kLastConnectedKey));
    Persistence().SaveGame();
    // Compares the whole text, so a renamed field, a changed default or another field order in the
    // save format shows up here.
    EXPECT_EQ(StoredOnDisk(GamePersistence::kGameDataKey),
              R"({"Version":3,"GameFlagDatas":[{"_id":"","name":"Coins","value":"0"},)"
              R"({"_id":"","name":"IntroSeen","value":"False"}],"PickupDatas":[],"QuestDatas":[],)"
              R"("ChallengeQuestDatas":[],"WorldQuestDatas":[],"CustomizationObjectDatas":[],"ZoneDatas":[],)"
              R"("AudioData":{"MusicEnabled":true,"SfxEnabled":true,"MusicVolume":1.0,"SfxVolume":1.0},)"
              R"("RecordEpisode":{"BatteryRechargeTimestamp":0},"PlayerCustomizationData":{"equippedItems":[]}})");
    auto texts = log.Texts();
    std::vector<std::string> loadLines(texts.begin(), texts.end());
    // Drops every other log line, which leaves the order of these three to compare. The first ends
    // after its colon because no save was stored.
    std::erase_if(loadLines, [](const std::string& t) {
        return t != "PLAYER PREFS FILE: " && t != "=========== RESETING DATA =============" && t != ">> NEW GAME <<";
    });
    EXPECT_EQ(loadLines, (std::vector<std::string>{"PLAYER PREFS FILE: ", "=========== RESETING DATA =============",
                                                   ">> NEW GAME <<"}));
}

TEST_F(GamePersistenceTest, ASavedGameIsReadBackAndItsFlagsBound) {
    StoreLocalSave({{"Coins", "120"}, {"IntroSeen", "True"}});
    LogCapture log;
    Launch();
    EXPECT_EQ(coins->Value(), 120);
    EXPECT_TRUE(introSeen->Value());
    // Compares shared pointers: the flag holds the very record in the save's list, not an equal
    // copy, so a change to the flag is in the data that SaveGame writes.
    EXPECT_EQ(coins->GameFlagData(), Persistence().GameData().GameFlagDatas[0]);
    EXPECT_FALSE(log.Contains("=========== RESETING DATA ============="));
    EXPECT_TRUE(log.Contains(">> NEW GAME <<"));  // the save holds no quest record yet
}

// One merge situation and its outcome. For the local list, nullopt means no save was stored at
// all, while an empty list means a stored save without flag records; for the last-connected
// values, nullopt means the key is absent.
struct MergeCase {
    std::string name;
    std::string playerId;
    Flags server;
    std::optional<Flags> local;
    std::optional<std::string> lastConnected;
    std::vector<std::string> expected;
    std::optional<std::string> lastConnectedAfter;
    // Whether the save and the server's copy end up holding one and the same list object, so that
    // a record added to one appears in the other.
    bool listSharedWithServer;
};

// GoogleTest finds this by name and prints the case's name in a failure instead of its raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeTest : public GamePersistenceTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, TheFlagRecordsFollowTheMergeRule) {
    const MergeCase& c = GetParam();
    if (c.local) StoreLocalSave(*c.local);
    if (c.lastConnected) Preferences::SetString(GamePersistence::kLastConnectedKey, *c.lastConnected);
    // Spelled out instead of calling Launch, because the server's copy has to be filled after the
    // root exists and before PlayerBound is raised.
    root = testsupport::MakeGameRoot(kSaveManagers, DataVersion(3));
    Step();
    ServerCopy().playerId = c.playerId;
    for (const auto& [name, value] : c.server) ServerCopy().gameFlags.Add(Record(name, value));
    GameServerDataController::PlayerBound.Raise();

    EXPECT_EQ(SavedFlags(), c.expected);
    if (c.lastConnectedAfter) {
        EXPECT_EQ(Preferences::GetString(GamePersistence::kLastConnectedKey), *c.lastConnectedAfter);
    } else {
        EXPECT_FALSE(Preferences::HasKey(GamePersistence::kLastConnectedKey));
    }
    EXPECT_EQ(ServerCopy().gameFlags.SameAs(Persistence().GameData().GameFlagDatas), c.listSharedWithServer);
}

// ContainerOpenTimestamps has no flag object in this fixture; it shows that a record nobody binds
// still survives the merge.
const Flags kLocal = {{"Coins", "120"}, {"IntroSeen", "True"}, {"ContainerOpenTimestamps", "{\"InstanceID\":\"c\",\"Data\":1}"}};
const Flags kServer = {{"Coins", "500"}};

// With both lists present, the key decides. For "true", Coins takes the server's 500 and the two
// local-only records stay; for "false" or no key, Coins keeps 120. A flag without a record in the
// winning list gets a default one at the end, which is where IntroSeen=False comes from. In the
// last case the missing player id outweighs the key: the local 120 is taken and "true" turns into
// "false".
INSTANTIATE_TEST_SUITE_P(
    Rules, MergeTest,
    ::testing::Values(
        MergeCase{"FirstLaunchOffline", "", {}, std::nullopt, std::nullopt, {"Coins=0", "IntroSeen=False"}, std::nullopt,
                  false},
        // The server still holds its older copy, so the key stays "false" until an upload.
        MergeCase{"AfterAFailedUploadTheDeviceWins", "p1", kServer, kLocal, "false",
                  {"Coins=120", "IntroSeen=True", "ContainerOpenTimestamps={\"InstanceID\":\"c\",\"Data\":1}"}, "false",
                  false},
        MergeCase{"AfterAGoodUploadTheServerWinsAndLocalOnlyRecordsStay", "p1", kServer, kLocal, "true",
                  {"Coins=500", "IntroSeen=True", "ContainerOpenTimestamps={\"InstanceID\":\"c\",\"Data\":1}"}, "true",
                  true},
        MergeCase{"AMissingKeyCountsAsAFailedUpload", "p1", kServer, kLocal, std::nullopt,
                  {"Coins=120", "IntroSeen=True", "ContainerOpenTimestamps={\"InstanceID\":\"c\",\"Data\":1}"}, "false",
                  false},
        MergeCase{"AnEmptyLocalListTakesTheServersWhateverTheKey", "p1", kServer, Flags{}, "false",
                  {"Coins=500", "IntroSeen=False"}, "true", true},
        MergeCase{"AnAccountWithoutFlagsKeepsTheLocalList", "p1", {}, Flags{{"Coins", "120"}}, std::nullopt,
                  {"Coins=120", "IntroSeen=False"}, std::nullopt, false},
        MergeCase{"ServerFlagsWithoutAPlayerIdTakeTheLocalList", "", kServer, Flags{{"Coins", "120"}}, "true",
                  {"Coins=120", "IntroSeen=False"}, "false", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(GamePersistenceTest, ALargeSaveIsLoggedByItsStartAndItsLength) {
    // Makes the save far longer than the roughly 2,100 characters the log line may have.
    StoreLocalSave({{"Coins", "120"}, {"IntroSeen", std::string(300'000, 'x')}});
    // Measured before the launch, since the log must report the length of the stored text and not
    // of the shortened line.
    const size_t length = Preferences::GetString(GamePersistence::kGameDataKey).size();
    LogCapture log;
    Launch();
    std::vector<std::string> lines = log.Texts();
    std::erase_if(lines, [](const std::string& t) { return !t.starts_with("PLAYER PREFS FILE: "); });
    // Stops here when the line is missing, as the checks below index into the list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LE(lines[0].size(), 2100u);
    EXPECT_TRUE(lines[0].starts_with(R"(PLAYER PREFS FILE: {"Version":3,"GameFlagDatas":[)")) << lines[0].substr(0, 80);
    EXPECT_TRUE(lines[0].ends_with("... (" + std::to_string(length) + " bytes in all)")) << lines[0].substr(2000);
}

TEST_F(GamePersistenceTest, AStoreWithOneValueOfAnotherKindKeepsTheSave) {
    StoreLocalSave({{"Coins", "120"}, {"IntroSeen", "True"}});
    // Copies the good save text out before the file is overwritten. The second key gets a boolean,
    // where the store otherwise holds strings.
    nlohmann::ordered_json file = {{GamePersistence::kGameDataKey, Preferences::GetString(GamePersistence::kGameDataKey)},
                                   {GamePersistence::kLastConnectedKey, true}};
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Reload reads it.
    std::ofstream(Preferences::FilePath()) << file.dump();
    Preferences::Reload();
    LogCapture log;
    Launch();
    EXPECT_FALSE(log.Contains("=========== RESETING DATA ============="));
    EXPECT_TRUE(log.Contains("dropped 'LastConnectedToServer' (boolean)", spdlog::level::err));
    EXPECT_EQ(coins->Value(), 120);
    EXPECT_TRUE(introSeen->Value());
}

TEST_F(GamePersistenceTest, WhenTheServerWinsItsRecordObjectsAreTheOnesBound) {
    // Makes the server's records win the merge for an account with a player id.
    Preferences::SetString(GamePersistence::kLastConnectedKey, "true");
    StoreLocalSave({{"Coins", "120"}});
    root = testsupport::MakeGameRoot(kSaveManagers, DataVersion(3));
    Step();
    ServerCopy().playerId = "p1";
    auto serverCoins = Record("Coins", "500");
    serverCoins->_id = "srv-coins";
    ServerCopy().gameFlags.Add(serverCoins);
    GameServerDataController::PlayerBound.Raise();
    // The same object, not a copy, so the server's id stays attached to the record that the flag
    // updates.
    EXPECT_EQ(coins->GameFlagData(), serverCoins);
    EXPECT_EQ(coins->Value(), 500);
}

TEST_F(GamePersistenceTest, TheServersLookReplacesTheLocalOneOnlyWhenItHasItems) {
    // The three rounds are: an account with items, an account without items, and items without a
    // player id. Only the first entry spells out the tuple type; the braced ones convert to it.
    for (auto [playerId, items, expected] :
         {std::tuple<std::string, std::vector<std::string>, std::vector<std::string>>{"p1", {"hat"}, {"hat"}},
          {"p1", {}, {"local-shoe"}},
          {"", {"hat"}, {"local-shoe"}}}) {
        GameData data(3);
        data.PlayerCustomizationData->equippedItems = {"local-shoe"};
        Preferences::SetString(GamePersistence::kGameDataKey, ToJson(data));
        auto* go = testsupport::MakeGameRoot(kSaveManagers, DataVersion(3));
        ServerCopy().playerId = playerId;
        ServerCopy().equippedItems = items;
        // No step comes before this: the look is merged during the event itself, even though the
        // flags are not loaded yet.
        GameServerDataController::PlayerBound.Raise();
        EXPECT_EQ(Persistence().GameData().PlayerCustomizationData->equippedItems, expected) << playerId;
        Object::Destroy(go);
        // Lets the destroyed root go before the next round builds its own.
        Step();
    }
}

TEST_F(GamePersistenceTest, TheBindRunsFlagsThenTheSceneDataThenDataBoundThenBound) {
    std::vector<std::string> order;
    auto added = FlagManager::NewFlagAdded.Subscribe([&](auto r) { order.push_back("flag " + r->name); });
    auto complete = FlagManager::BindComplete.Subscribe([&] { order.push_back("flags bound"); });
    int saves = 0;
    auto saving = GamePersistence::SavingData.Subscribe([&] { ++saves; });
    // Runs while Bound is still false, though the flags already have their records; a subscriber
    // may read flag values here but cannot save yet.
    auto bound = GamePersistence::DataBound.Subscribe([&] {
        order.push_back(std::string("data bound, Bound ") + (Persistence().Bound() ? "true" : "false") +
                        ", Coins " + coins->GameFlagData()->value);
        Persistence().SaveGame();  // dropped: not bound yet
    });
    Launch();
    EXPECT_EQ(order, (std::vector<std::string>{"flag Coins", "flag IntroSeen", "flags bound",
                                               "data bound, Bound false, Coins 0"}));
    EXPECT_TRUE(Persistence().Bound());
    // The SaveGame call inside the handler was dropped before SavingData was raised, so neither
    // the event nor the stored key shows a trace of it.
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(Preferences::HasKey(GamePersistence::kGameDataKey));
}

TEST_F(GamePersistenceTest, ALoadBeforeTheFlagsHaveLoadedBindsThemFirstAndASecondRequestIsIgnored) {
    // No step follows, so the requests below arrive before the flags have loaded.
    testsupport::MakeGameRoot(kSaveManagers, DataVersion(3));
    std::vector<std::string> order;
    auto complete = FlagManager::BindComplete.Subscribe([&] { order.push_back("flags bound"); });
    auto bound = GamePersistence::DataBound.Subscribe([&] { order.push_back("data bound"); });
    GameServerDataController::PlayerBound.Raise();
    GameServerDataController::PlayerBound.Raise();  // the offline account step raises twice
    // The load is waiting, not lost: the steps below complete it.
    EXPECT_TRUE(order.empty());
    Step(3);
    // A request after the bind is ignored too; otherwise the order would hold each entry twice.
    GameServerDataController::PlayerBound.Raise();
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"flags bound", "data bound"}));
    // One record per flag, not a second set from the repeated requests.
    EXPECT_EQ(Persistence().GameData().GameFlagDatas.size(), 2u);
}

// An occasion that may save, with the number of SavingData events it should raise.
struct Trigger {
    std::string name;
    // Gets the live root because some occasions act on its objects; the others go through the
    // engine or a manager instance.
    std::function<void(testsupport::GameStateTest&, GameObject& root)> act;
    int saves;
    /// On disk when the call returns; otherwise written in the background.
    bool onDiskAtOnce = false;
};

void PrintTo(const Trigger& t, std::ostream* os) { *os << t.name; }

class SaveTriggerTest : public GamePersistenceTest, public ::testing::WithParamInterface<Trigger> {};

TEST_P(SaveTriggerTest, SavesOnItsOccasionsOnly) {
    Launch();
    ASSERT_TRUE(Persistence().Bound());
    int saves = 0;
    auto saving = GamePersistence::SavingData.Subscribe([&] { ++saves; });
    // Without a change, a save that wrote nothing new could not be told from one that worked.
    coins->Set(77);  // something the file does not hold yet
    GetParam().act(*this, *root);
    EXPECT_EQ(saves, GetParam().saves);
    // For an occasion that saves nothing, the count above is the whole check.
    if (saves == 0) return;
    const std::string saved = Preferences::GetString(GamePersistence::kGameDataKey);
    EXPECT_NE(saved.find("\"value\":\"77\""), std::string::npos);
    // Flushes only for saves written in the background. Flushing in the other cases would hide a
    // save that had not reached the disk by the time the call returned.
    if (!GetParam().onDiskAtOnce) Preferences::Flush();
    EXPECT_EQ(OnDiskNow(GamePersistence::kGameDataKey), saved);
}

SceneTransitionTrigger* MakeDoor() { return GameObject::Create("Door")->AddComponent<SceneTransitionTrigger>(); }

// Quit comes last: nothing is left to act on after it.
std::vector<Trigger> SaveOccasions() {
    // SaveTriggerTest gives each entry a fresh root, but NothingSavesBeforeTheFirstBind runs the
    // whole list in a row on one root, so the order counts there. Quit expects two saves, where
    // the other saving occasions expect one.
    return {
        Trigger{"ADoorStartsATrip",
                [](auto&, auto&) { SceneTransitionManager::Instance->SceneTransitionCalled.Raise(MakeDoor()); }, 1},
        Trigger{"ALoadWithoutADoor",
                [](auto&, auto&) { SceneTransitionManager::Instance->SceneTransitionCalled.Raise(nullptr); }, 0},
        Trigger{"FocusLost", [](auto&, auto&) { Engine::Current().SetFocus(false); }, 1, true},
        Trigger{"FocusRegained", [](auto&, auto&) { Engine::Current().SetFocus(true); }, 0},
        Trigger{"PausedByThePlatform", [](auto&, auto&) { Engine::Current().SetPaused(true); }, 1, true},
        Trigger{"Resumed", [](auto&, auto&) { Engine::Current().SetPaused(false); }, 0},
        Trigger{"TheCustomizationBackButton",
                [](auto&, GameObject& r) { r.GetComponentInChildren<GamePersistence>()->SaveGame(); }, 1},
        Trigger{"Disabled", [](auto&, GameObject& r) { r.SetActive(false); }, 1, true},
        Trigger{"QuitSavesTwice", [](auto&, auto&) { Engine::Current().Quit(); }, 2, true},
    };
}

INSTANTIATE_TEST_SUITE_P(Occasions, SaveTriggerTest, ::testing::ValuesIn(SaveOccasions()),
                         [](const auto& info) { return info.param.name; });

TEST_F(GamePersistenceTest, NothingSavesBeforeTheFirstBind) {
    root = testsupport::MakeGameRoot(kSaveManagers, DataVersion(3));
    // The managers are started but PlayerBound is never raised, so there is no bound data to save.
    Step();
    int saves = 0;
    auto saving = GamePersistence::SavingData.Subscribe([&] { ++saves; });
    for (const auto& trigger : SaveOccasions()) trigger.act(*this, *root);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(StoredOnDisk(GamePersistence::kGameDataKey), "");
}

TEST_F(GamePersistenceTest, TheDataResetWipesThePreferencesStoresAFreshSaveAndQuits) {
    // Given values first, so that their absence at the end proves the wipe.
    for (const char* key : {"PlayerID", "SwitchedId", "UserId", "LastConnectedToServer"}) Preferences::SetString(key, "x");
    StoreLocalSave({{"Coins", "120"}, {"IntroSeen", "True"}});
    Launch();
    // Holds on to the record to show later that the reset does not rebind the flag.
    auto oldCoins = coins->GameFlagData();
    int saves = 0;
    auto saving = GamePersistence::SavingData.Subscribe([&] { ++saves; });

    Persistence().DeleteGameData();
    // Read from the file before any step or flush, so a write still running in the background
    // would fail here.
    EXPECT_EQ(OnDiskNow(GamePersistence::kGameDataKey), ToJson(GameData(3))) << "on disk before the reset returns";
    EXPECT_EQ(saves, 1);
    // The flag's value is reset in place, although its record is no longer part of the new save.
    EXPECT_EQ(coins->Value(), 0);
    EXPECT_EQ(coins->GameFlagData(), oldCoins);  // still bound to the old record
    EXPECT_EQ(ToJson(Persistence().GameData()), ToJson(GameData(3)));
    // The quit takes effect in this step, not inside DeleteGameData.
    Step();
    EXPECT_TRUE(Engine().HasQuit());

    // Drops what is in memory, so the checks below see what the file holds after the quit. The
    // fresh save still has no flag records, so quitting did not write the old ones back.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString(GamePersistence::kGameDataKey), ToJson(GameData(3)));
    for (const char* key : {"PlayerID", "SwitchedId", "UserId", "LastConnectedToServer"})
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
}

TEST_F(GamePersistenceTest, TheClearDataButtonRunsTheDataReset) {
    Preferences::SetString("PlayerID", "x");
    Launch();
    GameObject* go = GameObject::Create("Clear Data");
    auto* button = go->AddComponent<Button>();
    go->AddComponent<ClearDataButton>();
    // Gives ClearDataButton a frame to start before the click.
    Step();
    button->onClick.Invoke();
    Step();
    EXPECT_TRUE(Engine().HasQuit());
    EXPECT_EQ(StoredOnDisk("PlayerID"), "");
    EXPECT_EQ(Preferences::GetString(GamePersistence::kGameDataKey), ToJson(GameData(3)));
}

TEST_F(GamePersistenceTest, AnUnreadableSaveIsKeptAsideBeforeAFreshOneReplacesIt) {
    // Occupies the first backup key, so the new text has to go under the next name, ending in .1,
    // and the older text is not overwritten.
    Preferences::SetString(GamePersistence::kUnreadableKey, "an older unreadable text");
    // Cut off in the middle of a name, which makes the whole text invalid JSON rather than a save
    // with bad parts.
    Preferences::SetString(GamePersistence::kGameDataKey, "{\"Version\":3,\"GameFlag");
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("=========== RESETING DATA ============="));
    EXPECT_TRUE(log.Contains("is unreadable (it is not valid JSON); its text is kept under 'GameData.unreadable.1'",
                             spdlog::level::err));
    // Replaces the text under the main key; the kept copy has to outlast this.
    Persistence().SaveGame();
    EXPECT_EQ(StoredOnDisk("GameData.unreadable.1"), "{\"Version\":3,\"GameFlag");
    EXPECT_EQ(Preferences::GetString(GamePersistence::kUnreadableKey), "an older unreadable text");
    // A match at position 0 means the new save starts with this text, here a flag list that
    // already has a record.
    EXPECT_EQ(Preferences::GetString(GamePersistence::kGameDataKey).rfind("{\"Version\":3,\"GameFlagDatas\":[{", 0), 0u);
}

TEST_F(GamePersistenceTest, ASaveWithUnreadablePartsKeepsWhatReadsAndTheWholeText) {
    // Valid JSON, but PickupDatas is a number where a list belongs. The Coins record before it can
    // still be read.
    const std::string text = R"({"Version":2,"GameFlagDatas":[{"name":"Coins","value":"40"}],"PickupDatas":7})";
    Preferences::SetString(GamePersistence::kGameDataKey, text);
    LogCapture log;
    Launch();
    EXPECT_EQ(coins->Value(), 40);
    // The stored version is kept and not raised to the 3 that the other tests use.
    EXPECT_EQ(Persistence().GameData().Version, 2);
    // The whole original is kept, because the next save would no longer contain the part that
    // could not be read.
    EXPECT_EQ(Preferences::GetString(GamePersistence::kUnreadableKey), text);
    EXPECT_FALSE(log.Contains("=========== RESETING DATA ============="));
}

TEST_F(GamePersistenceTest, WithoutATransitionManagerAheadOfItTheSaveSaysSoAndStillWorks) {
    LogCapture log;
    GameObject* go = GameObject::Create("Lonely");
    go->AddComponent<FlagManager>();
    go->AddComponent<GamePersistence>();
    // Logged while the component is being added, before a frame has run.
    EXPECT_TRUE(log.Contains("found no SceneTransitionManager", spdlog::level::err));
    Step();
    GameServerDataController::PlayerBound.Raise();
    // The missing manager costs the save its door trigger, not the bind.
    EXPECT_TRUE(Persistence().Bound());
}

}  // namespace
}  // namespace game
