/*
 * Launches the save-related managers against a local HTTP server and checks how the quest records
 * of a stored save come through the launch. A test writes the save to Preferences and sets the
 * server's account reply first, because the launch reads both; then it steps the engine until the
 * persistence reports itself bound. The checks look at the records in the bound game data, the
 * Quest assets themselves and the quest post the server received. The fixed date decides whether
 * the stored last login is today or yesterday, and so whether a new day's reset runs before the
 * checks.
 */
#include "core/server/GameServerDataController.h"
#include "engine/serialization/JsonSerializer.h"
#include "engine/util/Clock.h"
#include "progression/quests/QuestManager.h"
#include "support/ContentSnippet.h"
#include "support/LocalHttpServer.h"
#include "support/QuestFixture.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace engine;
using namespace std::chrono;
using testsupport::LocalHttpServer;
using Json = nlohmann::json;

namespace game {
namespace {

constexpr const char* kPlayerId = "cXVlc3Qtc2F2ZQ==";
// Ends in the same id as kPlayerId, so the two must change together or the client's requests would
// miss the handlers below.
constexpr const char* kServedPath = "/api/players/cXVlc3Qtc2F2ZQ==";

/// The save's quest steps against a local game server that knows the player: a daily chest
/// quest and the first login day, quests switched on, 10 March 2024 on the clock. The saved
/// game holds the flags and the daily's record; the server's copy of the player is set by each
/// test.
class QuestSaveTest : public questtest::QuestTest {
protected:
    QuestSaveTest() {
        // Noon on 10 March makes a stored "2024-03-10" a login of today and "2024-03-09" one of
        // yesterday; the tests depend on that difference.
        Clock::SetFake(sys_days(2024y / March / 10) + hours(12), hours(0));
        Flag<StringGameFlag>("LastLogin");
        for (const char* name : {"QuestsOn", "ChestOpened", "Day1"}) Flag<BoolGameFlag>(name);
        MakeQuest("DailyChest", "Daily", Json::array({StepWith({Goal("ChestOpened")})}));
        MakeQuest("Login1", "Login", Json::array({StepWith({Goal("Day1")})}));
        server.Get("/online", LocalHttpServer::Reply(200, "ok", "text/plain"));
        server.Put(kServedPath, LocalHttpServer::Reply(200, "{}"));
        server.Post(std::string(kServedPath) + "/flags", LocalHttpServer::Reply(200, "[]"));
        // Echoes the posted quests with an id built from the name, so DailyChest comes back as
        // "srv-DailyChest" and a test can tell that an id came from this reply and not from the
        // account.
        server.Post(std::string(kServedPath) + "/quests", [](const httplib::Request& request, httplib::Response& response) {
            Json stored = Json::parse(request.body);
            for (Json& quest : stored) quest["_id"] = "srv-" + quest["name"].get<std::string>();
            response.set_content(stored.dump(), "application/json");
        });
        // Without this mark the client drops a stored player id at start and signs in afresh.
        Preferences::SetString(GameServerDataController::kSwitchedIdKey, "true");
        Preferences::SetString(GameServerDataController::kPlayerIdKey, kPlayerId);
    }
    // The fake clock is static state, so it has to be cleared or tests that run later in the
    // process would still see March 2024.
    ~QuestSaveTest() override { Clock::ClearFake(); }

    /// The saved game: the flags by value and the daily's record, if any.
    static void StoreSave(const std::string& lastLogin, std::optional<QuestData> daily) {
        // Day1 is left out of the saved flags, so Login1's goal is not met by the save itself,
        // while ChestOpened is "True" and meets the daily's goal.
        GameData save(1);
        for (auto [name, value] : {std::pair<const char*, std::string>{"LastLogin", lastLogin}, {"QuestsOn", "True"},
                                   {"ChestOpened", "True"}}) {
            auto record = std::make_shared<GameFlagData>();
            record->name = name;
            record->value = value;
            save.GameFlagDatas.Add(record);
        }
        // With nullopt the save holds flags but no quest record, which is what the launch takes
        // for a new game.
        if (daily) save.QuestDatas.Add(std::make_shared<QuestData>(*daily));
        Preferences::SetString(GamePersistence::kGameDataKey, ToJson(save));
    }
    // Takes the quests as raw JSON array text, "[]" for none, and must be called before Launch,
    // which fetches the account.
    void ServeAccount(const std::string& quests) {
        server.Get(kServedPath, LocalHttpServer::Reply(200, std::string(R"({"playerId":")") + kPlayerId +
                                                                R"(","quests":)" + quests + "}"));
    }
    // A finished daily in which the claimed mark is the one thing that differs between tests; its
    // id stays unset so that an id seen later came from the server.
    static QuestData Daily(bool claimed) {
        QuestData daily;
        daily.Name = "DailyChest";
        daily.QuestType = QuestType::Daily;
        daily.Active = daily.Completed = true;
        daily.Claimed = claimed;
        return daily;
    }
    /// The game root with the quest manager, bound.
    void Launch() {
        // Names Login1 as the login quest, LastLogin as the flag holding the last login day and
        // QuestsOn as the switch, which StoreSave sets to "True".
        testsupport::BuildWith<QuestManager>(
            "Quests", {{"LoginBonus", {{"LoginQuests", {"Login1"}}, {"LastLoginFlag", "LastLogin"}}}, {"QuestsEnabledFlag", "QuestsOn"}});
        testsupport::MakeGameRoot(kSaveManagers);
        ASSERT_TRUE(StepUntil([] { return GamePersistence::Instance && GamePersistence::Instance->Bound(); }));
    }
    // Reads the bound save by quest name, so it is of use only after Launch.
    static std::shared_ptr<QuestData> Record(const std::string& name) {
        return GamePersistence::Instance->GameData().QuestDatas.Find([&](const auto& r) { return r->Name == name; });
    }
    static Quest* Q(const std::string& name) { return ContentStore::Instance().LoadAsset<Quest>(name); }

    // Declared before the two environment overrides because their initialisers ask it for its
    // URLs.
    LocalHttpServer server;
    testsupport::ScopedEnv serverUrl{"PRANKELS_SERVER_URL", server.Url("/api")};
    testsupport::ScopedEnv connectivity{"PRANKELS_CONNECTIVITY_URL", server.Url("/online")};
};

// One stored answer to "did the last upload succeed" and the claimed mark expected after the
// merge. The device says unclaimed and the server says claimed in each case, so the result shows
// whose mark won.
struct MergeCase {
    const char* name;
    const char* lastConnected;
    bool claimed;
};

class QuestMergeTest : public QuestSaveTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(QuestMergeTest, TheServersMarksCountOnlyWhileItHoldsTheNewestSaveAndItsIdIsAlwaysTaken) {
    // Today's daily was reset and not claimed yet; the server still says claimed, from before.
    StoreSave("2024-03-10", Daily(false));
    // The "NoUploadYet" case stores an empty text here, which must count like "false": the
    // device's unclaimed mark stays.
    Preferences::SetString(GamePersistence::kLastConnectedKey, GetParam().lastConnected);
    ServeAccount(R"([{"_id":"srv-7","name":"DailyChest","questType":"Daily","claimed":true,"active":true,"completed":true}])");
    Launch();
    EXPECT_EQ(Record("DailyChest")->Claimed, GetParam().claimed);
    EXPECT_EQ(Record("DailyChest")->Id, "srv-7");
    EXPECT_TRUE(Q("DailyChest")->Completed()) << "the flags were bound first";
}

INSTANTIATE_TEST_SUITE_P(Rules, QuestMergeTest,
                         ::testing::Values(MergeCase{"ServerHoldsTheNewestSave", "true", true},
                                           MergeCase{"TheLastUploadFailed", "false", false},
                                           MergeCase{"NoUploadYet", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestSaveTest, ARecordTheDeviceLacksTakesTheServersMarks) {
    StoreSave("2024-03-10", Daily(false));
    // "false" would let the device's marks win for a record it has, but the save holds just
    // DailyChest, so Login1 has no local marks to protect.
    Preferences::SetString(GamePersistence::kLastConnectedKey, "false");
    ServeAccount(R"([{"_id":"srv-1","name":"Login1","questType":"Login","claimed":true,"active":true,"completed":true}])");
    Launch();
    EXPECT_TRUE(Record("Login1")->Claimed) << "nothing on the device to lose";
    EXPECT_EQ(Record("Login1")->Id, "srv-1");
}

TEST_F(QuestSaveTest, TheQuestPostAfterTheBindCarriesTheRecordsAsTheNewDayLeftThem) {
    // Yesterday's daily was done and claimed; today is a new login day.
    StoreSave("2024-03-09", Daily(true));
    ServeAccount("[]");
    Launch();
    // The account lists no quests, so the merge gives no id; a filled id means the post's reply
    // has been written back into the record.
    ASSERT_TRUE(StepUntil([] { return !Record("DailyChest")->Id.empty(); }));
    auto posts = server.RequestsTo(std::string(kServedPath) + "/quests");
    ASSERT_EQ(posts.size(), 1u);
    // Only quests made active are posted; the login days are not among them.
    EXPECT_EQ(Json::parse(posts[0].body), (Json::array({{{"name", "DailyChest"}, {"questType", "Daily"}, {"claimed", false},
                                                         {"active", true}, {"completed", true}}})));
    EXPECT_EQ(Record("DailyChest")->Id, "srv-DailyChest");
    EXPECT_TRUE(Q("Login1")->Completed()) << "the new day's bonus";
    EXPECT_FALSE(FlagManager::Instance->Get("ChestOpened")->GameFlagData()->value == "True") << "the daily was reset";
}

TEST_F(QuestSaveTest, ASaveWithoutQuestRecordsIsANewGameAndTheDataResetClearsTheQuests) {
    StoreSave("", std::nullopt);
    ServeAccount("[]");
    bool newGameAtBind = false;
    // The new-game mark is already false again when Launch returns, so it is sampled from inside
    // the QuestAdded event; the "or" keeps a true seen for one quest from being lost at the next.
    Subscription watch = QuestManager::QuestAdded.Subscribe([&](Quest*) { newGameAtBind = newGameAtBind || QuestManager::isNewGame; });
    Launch();
    EXPECT_TRUE(newGameAtBind);
    EXPECT_FALSE(QuestManager::isNewGame);
    EXPECT_EQ(GamePersistence::Instance->GameData().QuestDatas.size(), 2u);
    ASSERT_TRUE(Q("Login1")->Completed());
    // The checks follow without a step in between, so the reset must clear the quests within this
    // call.
    GamePersistence::Instance->DeleteGameData();
    EXPECT_FALSE(Q("Login1")->Completed());
    EXPECT_TRUE(QuestManager::Instance->ActiveQuests().empty());
}

}  // namespace
}  // namespace game
