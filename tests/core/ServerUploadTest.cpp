/*
 * Runs the save-related managers against a local game server and checks what the client sends up:
 * the flags and quests the server lacks, and the whole save. The constructor sets up flags,
 * replies and a stored local save; Launch then fetches the account, binds the save and lets the
 * flag post finish, which gives records the ids the later upload needs. After a save the outcome
 * is read from the "last connected" preference, which says whether the server holds the newest
 * save. The later tests check that this mark stays right when uploads are refused, late, cut off
 * by a quit or not made at all.
 */
#include "core/flags/BoolGameFlag.h"
#include "core/flags/Currency.h"
#include "core/flags/StringGameFlag.h"
#include "core/server/GameServerDataController.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/serialization/JsonSerializer.h"
#include "support/GameStateFixture.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using testsupport::LocalHttpServer;
using testsupport::ScopedEnv;

namespace game {
namespace {

constexpr const char* kPlayerId = "cGxheWVyLTE=";
constexpr const char* kPlayerPath = "/api/players/cGxheWVyLTE=";
constexpr const char* kKey = "fedcba9876543210fedcba9876543210";

// Overlaps the local save in part: the server knows Coins (with an older value, 5) and Daily1
// (with an empty id), but neither IntroSeen nor Login1. The hat, the coins and the gems exist only
// here, so seeing them in an upload shows that they were carried over from the fetched account.
const std::string kAccount = std::string(R"({"playerId":")") + kPlayerId + R"(","retentionStreak":4,)" +
                             R"("equippedItems":["hat"],)" +
                             R"("quests":[{"_id":"","name":"Daily1","questType":"Daily"}],)" +
                             R"("gameFlags":[{"_id":"f1","name":"Coins","value":"5"}],)" +
                             R"("currency":{"coins":40,"gems":3,"purchasedContent":[],"_id":"c1"},"lastLogin":"x"})";

// Claimed is left at its default, which the expected bodies below show as false.
std::shared_ptr<QuestData> Quest(const std::string& id, const std::string& name, QuestType type, bool active, bool completed) {
    auto quest = std::make_shared<QuestData>();
    quest->Id = id;
    quest->Name = name;
    quest->QuestType = type;
    quest->Active = active;
    quest->Completed = completed;
    return quest;
}

/// The game root's save-related managers against a local game server that knows the player,
/// with a local save of two flags, two quests and two catalogue records.
class ServerUploadTest : public testsupport::GameStateTest {
protected:
    ServerUploadTest() {
        coins = MakeFlag<Currency>("Coins");
        introSeen = MakeFlag<BoolGameFlag>("IntroSeen");
        // Exists so that a test can show that this flag is neither posted nor given an id.
        MakeFlag<StringGameFlag>(GameServerDataController::kLocalOnlyFlag);
        server.Get("/online", LocalHttpServer::Reply(200, "ok", "text/plain"));
        server.Get(kPlayerPath, LocalHttpServer::Reply(200, kAccount));
        // The added "__v" field stands for data the client does not know and has to pass over
        // without failing the reply.
        server.Post(std::string(kPlayerPath) + "/flags",
                    LocalHttpServer::Reply(200, R"([{"_id":"f2","name":"IntroSeen","value":"False","__v":0}])"));
        server.Post(std::string(kPlayerPath) + "/quests",
                    LocalHttpServer::Reply(200, R"([{"_id":"q2","name":"Login1","questType":"Login"}])"));
        server.Put(kPlayerPath, LocalHttpServer::Reply(200, "{}"));
        // Marks the stored id as current; without it the client would drop the id and sign in
        // instead of fetching this account.
        Preferences::SetString(GameServerDataController::kSwitchedIdKey, "true");
        Preferences::SetString(GameServerDataController::kPlayerIdKey, kPlayerId);
        StoreLocalSave();
    }

    // Each pair covers both sides of a rule: Coins is known to the server and IntroSeen is not,
    // Daily1 has an id and Login1 has none, the shirt is owned and the pants are not.
    static void StoreLocalSave() {
        GameData save(1);
        for (const char* name : {"Coins", "IntroSeen"}) {
            auto record = std::make_shared<GameFlagData>();
            record->name = name;
            record->value = name == std::string("Coins") ? "12" : "False";
            save.GameFlagDatas.Add(record);
        }
        save.QuestDatas.Add(Quest("q-local", "Daily1", QuestType::Daily, false, true));
        save.QuestDatas.Add(Quest("", "Login1", QuestType::Login, true, false));
        for (auto [id, owned] : {std::pair{"shirt", true}, std::pair{"pants", false}}) {
            auto item = std::make_shared<CustomizationObjectData>();
            item->Id = id;
            item->Owned = owned;
            save.CustomizationObjectDatas.Add(item);
        }
        Preferences::SetString(GamePersistence::kGameDataKey, ToJson(save));
    }

    /// Starts the root and steps until the save is bound and the flag post is answered.
    void Launch() {
        testsupport::MakeGameRoot(kSaveManagers);
        ASSERT_TRUE(StepUntil([] { return GamePersistence::Instance && GamePersistence::Instance->Bound(); }));
        // The bind can come before the flag post is answered, so this waits for the id the answer
        // brings. Without an account there is no such answer to wait for, and the wait ends at
        // once.
        StepUntil([this] { return !Client().AccountReceived() || !introSeen->GameFlagData()->_id.empty(); });
    }
    // Instance is set by the launch, so this and the helpers built on it must not be called
    // earlier.
    static GameServerDataController& Client() { return *GameServerDataController::Instance; }
    /// Queues every saved quest as the quest manager does when it binds them, and posts them.
    void PostQuests() {
        for (const auto& quest : Persistence().GameData().QuestDatas) Client().AddQuest(quest);
        Client().AddQuestsToAccount();
        // Index 1 is Login1, the saved quest without an id, so its id shows that the reply was
        // taken in. Once it has one, a further call returns without waiting.
        StepUntil([this] { return !Persistence().GameData().QuestDatas[1]->Id.empty(); });
    }
    // An absent key reads as empty, which after Save means that no outcome has been written yet;
    // tests wait for it to become "true" or "false".
    std::string LastConnected() { return Preferences::GetString(GamePersistence::kLastConnectedKey); }
    /// Saves with the merge's "LastConnectedToServer" cleared, so the upload's own answer shows.
    void Save() {
        Preferences::DeleteKey(GamePersistence::kLastConnectedKey);
        Persistence().SaveGame();
    }
    // The fetch and the uploads share one path, so one request is taken off. The fetch must have
    // been made already: the count is unsigned and would wrap round from zero.
    size_t Puts() { return server.RequestsTo(kPlayerPath).size() - 1; }  // less the fetch

    // Comes before the environment overrides because they are initialised with its URLs.
    LocalHttpServer server;
    ScopedEnv serverUrl{"PRANKELS_SERVER_URL", server.Url("/api")};
    ScopedEnv connectivity{"PRANKELS_CONNECTIVITY_URL", server.Url("/online")};
    ScopedEnv clientKey{"PRANKELS_CLIENT_KEY", kKey};
    Currency* coins = nullptr;
    BoolGameFlag* introSeen = nullptr;
};

TEST_F(ServerUploadTest, TheFlagPostSendsOnlyWhatTheServerLacksAndTheRepliedIdsGoBackIntoTheRecords) {
    Launch();
    auto posts = server.RequestsTo(std::string(kPlayerPath) + "/flags");
    ASSERT_EQ(posts.size(), 1u);
    // The record goes out without an "_id" field because it has no id yet; Coins is absent since
    // the account already lists it by name.
    EXPECT_EQ(posts[0].body, R"([{"name":"IntroSeen","value":"False"}])");
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(posts[0].Header("token"), kKey);
    EXPECT_EQ(coins->GameFlagData()->_id, "f1");  // known to the server: copied, not posted
    EXPECT_EQ(introSeen->GameFlagData()->_id, "f2");
    auto* localOnly = FlagManager::Instance->Get(GameServerDataController::kLocalOnlyFlag);
    EXPECT_EQ(localOnly->GameFlagData()->_id, "");
}

TEST_F(ServerUploadTest, TheQuestPostSkipsQuestsTheServerHoldsAndKeepsTheirLocalIds) {
    Launch();
    PostQuests();
    auto posts = server.RequestsTo(std::string(kPlayerPath) + "/quests");
    ASSERT_EQ(posts.size(), 1u);
    // Daily1 is matched by name, so the server's record counts as known even with its empty id,
    // and that empty id must not replace "q-local".
    EXPECT_EQ(posts[0].body, R"([{"name":"Login1","questType":"Login","claimed":false,"active":true,"completed":false}])");
    const auto& quests = Persistence().GameData().QuestDatas;
    EXPECT_EQ(quests[0]->Id, "q-local");  // the server's record has an empty id
    EXPECT_EQ(quests[1]->Id, "q2");
    // The same quests are queued again, but now the server's reply has made Login1 known, so no
    // second request may go out.
    PostQuests();
    EXPECT_EQ(server.RequestsTo(std::string(kPlayerPath) + "/quests").size(), 1u);
}

TEST_F(ServerUploadTest, TheSaveUploadCarriesTheKnownRecordsTheLookAndTheOwnedItems) {
    Launch();
    PostQuests();
    Save();
    ASSERT_TRUE(StepUntil([this] { return !LastConnected().empty(); }));
    auto puts = server.RequestsTo(kPlayerPath);
    // Index 0 is the GET of the account and index 1 the upload.
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[1].method, "PUT");
    // Compared as text, so the order of the fields counts too. Flag values and quest marks come
    // from the local save (Coins is 12, not the server's 5), while the look and the currency come
    // from the fetched account. Of the two catalogue records only the owned shirt enters
    // purchasedContent.
    EXPECT_EQ(puts[1].body,
              R"({"gameFlags":[{"_id":"f1","name":"Coins","value":"12"},{"_id":"f2","name":"IntroSeen","value":"False"}],)"
              R"("equippedItems":["hat"],"currency":{"coins":40,"gems":3,"purchasedContent":["shirt"],"_id":"c1"},)"
              R"("quests":[{"_id":"q-local","name":"Daily1","questType":"Daily","claimed":false,"active":false,"completed":true},)"
              R"({"_id":"q2","name":"Login1","questType":"Login","claimed":false,"active":true,"completed":false}]})");
    EXPECT_EQ(puts[1].Header("Content-Type"), "application/json");
    EXPECT_EQ(puts[1].Header("token"), kKey);
    EXPECT_EQ(LastConnected(), "true");
}

// Which of the two posts fails, how the server answers it and the error line that must result.
struct FailedPostCase {
    std::string name;
    std::string path;
    int status;
    std::string reply;
    std::string error;
};

void PrintTo(const FailedPostCase& c, std::ostream* os) { *os << c.name; }

class FailedPostTest : public ServerUploadTest, public ::testing::WithParamInterface<FailedPostCase> {};

TEST_P(FailedPostTest, AFailedPostKeepsItsQueueForTheNextBindAndTheSaveLeavesOutRecordsWithoutAnId) {
    const FailedPostCase& c = GetParam();
    const std::string path = kPlayerPath + c.path;
    // Replaces the good reply for one of the two posts; the other keeps succeeding, so each case
    // also shows that one failure does not disturb the other post.
    server.Post(path, LocalHttpServer::Reply(c.status, c.reply));
    LogCapture log;
    // Waits on the log and not on record ids as Launch does, because a failed post never fills its
    // id.
    auto answered = [&log](const char* success, const char* failure) {
        return log.Contains(success) || log.Contains(failure, spdlog::level::err);
    };
    testsupport::MakeGameRoot(kSaveManagers);
    ASSERT_TRUE(StepUntil([&] { return answered("GAME SERVER - Flags Updated", "GAME SERVER - ERROR: "); }));
    // Queued by hand before posting, as in PostQuests, whose wait for an id would not be met in
    // the failing quest case.
    for (const auto& quest : Persistence().GameData().QuestDatas) Client().AddQuest(quest);
    Client().AddQuestsToAccount();
    ASSERT_TRUE(StepUntil([&] { return answered("GAME SERVER - QUESTS Updated", "GAME SERVER - QUESTS ERROR: "); }));
    EXPECT_TRUE(log.Contains(c.error, spdlog::level::err)) << c.error;
    EXPECT_EQ(introSeen->GameFlagData()->_id, c.path == "/flags" ? "" : "f2");
    EXPECT_EQ(Persistence().GameData().QuestDatas[1]->Id, c.path == "/quests" ? "" : "q2");

    Save();
    ASSERT_TRUE(StepUntil([this] { return !LastConnected().empty(); }));
    const std::string body = server.RequestsTo(kPlayerPath).back().body;
    // A record without an id stays out of the upload. With "/flags" failing, IntroSeen is missing
    // from the body and Login1 is there; with "/quests" failing it is the other way round.
    EXPECT_EQ(body.find("IntroSeen") != std::string::npos, c.path != "/flags");
    EXPECT_EQ(body.find("Login1") != std::string::npos, c.path != "/quests");
    EXPECT_EQ(log.Contains("Quest is missing an Id: Login1"), c.path == "/quests");

    // Nothing is retried within the launch; the next bind posts the kept queue again.
    EXPECT_EQ(server.RequestsTo(path).size(), 1u);
    // Nothing is queued again before this call, so a second request can come only from what the
    // failed post left in the queue.
    if (c.path == "/flags") {
        Client().AddFlagsToAccount();
    } else {
        Client().AddQuestsToAccount();
    }
    ASSERT_TRUE(StepUntil([&] { return server.RequestsTo(path).size() == 2u; }));
    // Equal bodies mean that the queue lost nothing and gained no duplicates.
    EXPECT_EQ(server.RequestsTo(path)[1].body, server.RequestsTo(path)[0].body);
}

// A status of 200 is not enough for a post either: a page instead of JSON fails it and keeps the
// queue.
INSTANTIATE_TEST_SUITE_P(
    Posts, FailedPostTest,
    ::testing::Values(
        FailedPostCase{"FlagPostRefused", "/flags", 500, "", "GAME SERVER - ERROR: HTTP/1.1 500 Internal Server Error"},
        FailedPostCase{"FlagReplyUnreadable", "/flags", 200, "<html>busy</html>", "GAME SERVER - ERROR: the reply is not JSON"},
        FailedPostCase{"QuestPostRefused", "/quests", 503, "",
                       "GAME SERVER - QUESTS ERROR: HTTP/1.1 503 Service Unavailable"}),
    [](const auto& info) { return info.param.name; });

// The statuses for the fetch and the upload, and how many uploads should reach the server.
struct OutcomeCase {
    std::string name;
    int fetchStatus;
    int putStatus;
    size_t puts;
    /// The fetch's reply; empty takes the account (200) or nothing.
    std::string fetchBody = "";
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class UploadOutcomeTest : public ServerUploadTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(UploadOutcomeTest, LastConnectedToServerTellsWhetherTheServerHasThisSave) {
    const OutcomeCase& c = GetParam();
    // A body given by the case wins; otherwise a 200 serves the normal account and other statuses
    // an empty body.
    const std::string fetchBody = !c.fetchBody.empty() ? c.fetchBody : c.fetchStatus == 200 ? kAccount : "";
    server.Get(kPlayerPath, LocalHttpServer::Reply(c.fetchStatus, fetchBody));
    server.Put(kPlayerPath, LocalHttpServer::Reply(c.putStatus, "{}"));
    Launch();
    Save();
    ASSERT_TRUE(StepUntil([this] { return !LastConnected().empty(); }));
    // Being stored takes an upload that was made and a status below 400. "NoAccountThisLaunch" has
    // a PUT status of 200 but makes no upload, so it must end in "false".
    EXPECT_EQ(LastConnected(), c.putStatus < 400 && c.puts > 0 ? "true" : "false");
    EXPECT_EQ(Puts(), c.puts);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, UploadOutcomeTest,
                         ::testing::Values(OutcomeCase{"Saved", 200, 200, 1}, OutcomeCase{"Refused", 200, 500, 1},
                                           // An empty account record would overwrite the server's currency.
                                           OutcomeCase{"NoAccountThisLaunch", 500, 200, 0},
                                           // Readable, but an account record without a player is no account.
                                           OutcomeCase{"ARecordWithoutAPlayer", 200, 200, 0, R"({"currency":{"coins":0}})"}),
                         [](const auto& info) { return info.param.name; });

// An answer to the upload and whether it may count as proof that the server has the save.
struct UploadReplyCase {
    std::string name;
    int status;
    std::string body;
    bool stored;
};

void PrintTo(const UploadReplyCase& c, std::ostream* os) { *os << c.name; }

class UploadReplyTest : public ServerUploadTest, public ::testing::WithParamInterface<UploadReplyCase> {};

TEST_P(UploadReplyTest, OnlyAReplyOfTheServerCountsTheSaveAsStored) {
    const UploadReplyCase& c = GetParam();
    // Sent as text/html in every case, including the two good ones, so the content type cannot be
    // what decides; the body and the status are.
    server.Put(kPlayerPath, LocalHttpServer::Reply(c.status, c.body, "text/html"));
    Launch();
    // Started after the launch, so errors logged earlier cannot be taken for the upload's.
    LogCapture log;
    Save();
    ASSERT_TRUE(StepUntil([this] { return !LastConnected().empty(); }));
    EXPECT_EQ(LastConnected(), c.stored ? "true" : "false");
    if (c.stored) return;
    std::string logged;
    for (const auto& line : log.Lines()) {
        // Keeps the last matching line, which is then checked for the status and for control
        // characters.
        if (line.level >= spdlog::level::err && line.text.starts_with("GAME SERVER - ERROR: ")) logged = line.text;
    }
    EXPECT_NE(logged.find("answered " + std::to_string(c.status)), std::string::npos) << logged;
    // The length is given because the text starts with a zero byte and would otherwise be taken as
    // empty, making the search pass without looking for anything.
    EXPECT_EQ(logged.find_first_of(std::string("\0\n\x01", 3)), std::string::npos) << "control characters reached the log";
}

// An empty body or a whole JSON object is accepted; valid JSON of another kind, such as null or a
// list, is not. The length 15 in "Garbage" counts two control characters, "garbage", a zero byte,
// a line break and "more", and keeps the part after the zero byte. A 302 is below 400 but still
// does not count as stored.
INSTANTIATE_TEST_SUITE_P(
    Replies, UploadReplyTest,
    ::testing::Values(UploadReplyCase{"AnEmptyBody", 204, "", true},
                      UploadReplyCase{"TheAccountRecord", 200, kAccount, true},
                      UploadReplyCase{"AnHtmlPage", 200, "<html><body>Sign in to the hotel wifi</body></html>", false},
                      UploadReplyCase{"Garbage", 200, std::string("\x01\x02garbage\0\nmore", 15), false},
                      UploadReplyCase{"Null", 200, "null", false},
                      UploadReplyCase{"AList", 200, "[]", false},
                      UploadReplyCase{"ATruncatedObject", 200, R"({"playerId":)", false},
                      UploadReplyCase{"ARedirectNotFollowed", 302, "", false}),
    [](const auto& info) { return info.param.name; });

struct NewerSaveCase {
    std::string name;
    /// The newer save's upload answers with this; 0: the newer save is made on the start-up
    /// screen and uploads nothing.
    int newerStatus;
    std::string expected;
};

void PrintTo(const NewerSaveCase& c, std::ostream* os) { *os << c.name; }

class NewerSaveTest : public ServerUploadTest, public ::testing::WithParamInterface<NewerSaveCase> {};

// Two uploads overlap and the older one is answered last. In "NewerRefused" the mark goes from
// "true" to "false" at the newer save, stays "false" after the 500, and must still be "false" when
// the older upload's 200 arrives; otherwise the next launch would trust the server's outdated
// copy.
TEST_P(NewerSaveTest, AnOlderUploadFinishingLateNeverSpeaksForANewerSave) {
    const NewerSaveCase& c = GetParam();
    Launch();
    // The older save (Coins 12) is held until the newer one (Coins 13) has had its answer.
    auto held = server.Held(LocalHttpServer::Reply(200, "{}"));
    // Tells the uploads apart by the value of Coins in the body: 13 is answered at once, and
    // everything else goes to the held reply until Release.
    server.Put(kPlayerPath, [held, status = c.newerStatus](const httplib::Request& request, httplib::Response& response) {
        if (request.body.find(R"("name":"Coins","value":"13")") == std::string::npos) return held(request, response);
        response.status = status;
    });
    LogCapture log;
    // Counts good and failed answers alike, so it tells how many uploads have ended whatever their
    // result.
    auto answers = [&log] { return log.Count("GAME SERVER - Player Data Saved ") + log.Count("GAME SERVER - ERROR: "); };
    // Set to "true" first, so the "false" checked after the newer save must have been written
    // during the test.
    Preferences::SetString(GamePersistence::kLastConnectedKey, "true");
    Persistence().SaveGame();
    // The older upload has to reach the server before the coins change, so that it surely carries
    // 12.
    ASSERT_TRUE(StepUntil([this] { return Puts() == 1; }));

    coins->Set(13);
    if (c.newerStatus == 0) {
        // Loading a scene destroys the objects of the old one, so the persistence is kept alive
        // across the change to make the next save.
        SceneManager::Instance().DontDestroyOnLoad(Persistence().gameObject());
        ASSERT_TRUE(Engine().scenes().LoadSceneNow("Meadow"));  // build index 0
    }
    Persistence().SaveGame();
    EXPECT_EQ(LastConnected(), "false") << "the newer save itself says the server lacks it";
    // A save on the start-up screen sends nothing, so with status 0 there is no answer to wait
    // for.
    if (c.newerStatus != 0) ASSERT_TRUE(StepUntil([&] { return answers() == 1; }));

    server.Release();
    // Two answers when both saves were uploaded, one when only the older was; waiting for the full
    // count makes sure the late answer has been handled before the mark is read.
    ASSERT_TRUE(StepUntil([&] { return answers() == (c.newerStatus != 0 ? 2u : 1u); }));
    EXPECT_EQ(LastConnected(), c.expected);
    EXPECT_EQ(StoredOnDisk(GamePersistence::kLastConnectedKey), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Saves, NewerSaveTest,
                         ::testing::Values(NewerSaveCase{"NewerUploaded", 200, "true"},
                                           NewerSaveCase{"NewerRefused", 500, "false"},
                                           NewerSaveCase{"NewerMadeOnTheStartupScreen", 0, "false"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ServerUploadTest, ASaveMarksTheServerCopyStaleInTheSameWriteAsItsText) {
    Launch();
    Preferences::SetString(GamePersistence::kLastConnectedKey, "true");
    // Puts "true" on disk beforehand, so the "false" found there later must have been written
    // together with the save.
    Preferences::Save();
    // No answer ever comes, so the mark on disk can come only from the save and not from the end
    // of the upload.
    server.Put(kPlayerPath, server.Hang());
    coins->Set(130);
    Persistence().SaveGame();
    Preferences::Flush();  // the door's and the back button's saves reach the disk in the background
    // What a process killed while the upload is on its way leaves on disk.
    std::ifstream file(Preferences::FilePath());
    // Parsing without exceptions turns a damaged file into a discarded value, which the next check
    // reports as a failed test.
    const nlohmann::json disk = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(disk.is_object());
    // The save is a JSON text stored inside the JSON store; reading it through value() has already
    // removed the escapes, so plain quotes can be searched for.
    EXPECT_NE(disk.value(GamePersistence::kGameDataKey, "").find(R"("name":"Coins","value":"130")"), std::string::npos);
    EXPECT_EQ(disk.value(GamePersistence::kLastConnectedKey, ""), "false");
}

TEST_F(ServerUploadTest, AGoodUploadIsOnDiskAtOnce) {
    Launch();
    Save();
    ASSERT_TRUE(StepUntil([this] { return LastConnected() == "true"; }));
    // Reads the store back without a step in between, so a mark that was still waiting to be
    // written would be lost here.
    Preferences::Reload();  // what a process killed now would leave
    EXPECT_EQ(LastConnected(), "true");
}

TEST_F(ServerUploadTest, AnUploadStillInFlightWhenTheQuitGraceEndsLeavesFalse) {
    Launch();
    Save();
    ASSERT_TRUE(StepUntil([this] { return LastConnected() == "true"; }));
    // Replaces the good reply only after the first upload has set the mark to "true", so it is the
    // save made on quitting that has to take it back.
    server.Put(kPlayerPath, server.Hang());
    Http::Settings().quitGraceSeconds = 0.2;
    Engine().Quit();  // quitting saves, and the upload of that save hangs
    // One upload for the save above and one for the save made on quitting; the second did reach
    // the server, but without an answer it must not count as stored.
    EXPECT_EQ(Puts(), 2u);
    EXPECT_EQ(StoredOnDisk(GamePersistence::kLastConnectedKey), "false");
}

TEST_F(ServerUploadTest, TheDataResetUploadsTheFreshSaveAndLeavesNoTraceInTheWipedStore) {
    Launch();
    Persistence().DeleteGameData();
    Step();  // the reset quits at the end of the frame; the upload completes within the quit grace
    ASSERT_TRUE(Engine().HasQuit());
    auto requests = server.RequestsTo(kPlayerPath);
    ASSERT_GE(requests.size(), 2u);
    // The text compared is exactly 16 characters long and shows that the list of flags is empty.
    // Index 1 is the first request after the fetch.
    EXPECT_EQ(requests[1].body.substr(0, 16), R"({"gameFlags":[],)");
    // The upload's answer arrives after the wipe, and writing its result then would put a key back
    // into the emptied store. Reading from disk shows that nothing was put back there.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey(GamePersistence::kLastConnectedKey));
    EXPECT_FALSE(Preferences::HasKey(GameServerDataController::kPlayerIdKey));
}

TEST_F(ServerUploadTest, NothingIsUploadedFromTheStartupScene) {
    // Loaded before the launch. The account is still fetched as usual, so it is the scene and not
    // a missing account that stops the upload.
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Meadow"));  // build index 0
    Launch();
    LogCapture log;
    Persistence().SaveGame();
    // A few frames give a wrongly started upload the chance to show itself before the count is
    // taken.
    Step(5);
    EXPECT_TRUE(log.Contains("Not saving due to being on start up screen", spdlog::level::warn));
    EXPECT_EQ(Puts(), 0u);
}

}  // namespace
}  // namespace game
