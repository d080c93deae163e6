#include "core/save/GamePersistence.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/services/EventLog.h"
#include "StartupFlowFixture.h"
#include "support/ContentServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace engine;
using testsupport::LocalHttpServer;
using Json = nlohmann::json;

namespace game {
namespace {

/// The shipped game from the start-up scene to the first zone, as a player goes: wait for Play,
/// press it, arrive. The analytics service answers from its own thread, so the run waits for it
/// (frame by frame) before pressing.
class GameStartTest : public StartupFlowTest {
protected:
    explicit GameStartTest(bool isOnline = true) : StartupFlowTest(isOnline) {}

    void PlayToTheFirstZone() {
        Step();
        ASSERT_TRUE(StepUntil([&] { return PlayShown() && AnalyticsReady(); }));
        ASSERT_TRUE(driver.PressText("Play"));
        Flow().OnPlayClick();  // accepted once
        ASSERT_TRUE(StepUntil([&] { return InScene("CityZone"); }));
    }

    /// The analytics events the run wrote to events.jsonl, by name.
    static std::vector<Json> Logged(const std::string& event) {
        std::vector<Json> events;
        std::ifstream file(EventLog::FilePath());
        for (std::string line; std::getline(file, line);) {
            Json entry = Json::parse(line, nullptr, false);
            if (entry.value("service", "") == "analytics" && entry.value("name", "") == event) events.push_back(entry["params"]);
        }
        return events;
    }
};

class OfflineGameStartTest : public GameStartTest {
protected:
    OfflineGameStartTest() : GameStartTest(false) {}
};

TEST_F(OfflineGameStartTest, OfflineThePlayButtonComesAndPlayLoadsTheFirstZoneWithItsPageView) {
    PlayToTheFirstZone();
    std::vector<Json> views = Logged("pageview_event");
    ASSERT_FALSE(views.empty());
    const Json gameStart = {{"page_name", "app|us|quorble prankels brinmoor|game start"},
                            {"section", "prankel hq"},
                            {"content_title", "quorble prankels brinmoor|game start"},
                            {"content_type", "prankel hq"}};
    int starts = 0;
    for (const Json& view : views) {
        if (view.value("page_name", "") != gameStart["page_name"]) continue;
        ++starts;
        for (const auto& [key, value] : gameStart.items()) EXPECT_EQ(view[key], value) << key;
    }
    EXPECT_EQ(starts, 1);
}

/// The first record of the list with that name (null when none).
Json Named(const Json& records, const std::string& name) {
    for (const Json& record : records) {
        if (record.value("name", "") == name) return record;
    }
    return nullptr;
}

TEST_F(GameStartTest, OnlineTheAccountIsCreatedTheFlagsAndQuestsPostedAndQuittingUploadsTheSave) {
    testsupport::ServeContent(server, {});
    server.Post("/api/players", LocalHttpServer::Reply(201, R"({"playerId":")" + PlayerId() + R"("})"));
    // The server gives every posted flag and quest an id of its name.
    auto storeWithIds = [](const httplib::Request& request, httplib::Response& response) {
        Json stored = Json::parse(request.body);
        for (Json& record : stored) record["_id"] = "id-" + record["name"].get<std::string>();
        response.set_content(stored.dump(), "application/json");
    };
    server.Post(PlayerPath() + "/flags", storeWithIds);
    server.Post(PlayerPath() + "/quests", storeWithIds);
    server.Put(PlayerPath(), LocalHttpServer::Reply(200, "{}"));
    PlayToTheFirstZone();
    // The posts' replies bring the ids the save upload needs.
    ASSERT_TRUE(StepUntil([] {
        const GameData& save = GamePersistence::Instance->GameData();
        return !save.GameFlagDatas[0]->_id.empty() && !save.QuestDatas[0]->Id.empty();
    }));
    Engine().Quit();

    std::vector<std::string> calls;
    for (const auto& request : server.Requests()) {
        if (request.path.starts_with("/api")) calls.push_back(request.method + " " + request.path);
    }
    // The two posts go out in the same frame, so they may arrive either way round.
    ASSERT_EQ(calls.size(), 5u);
    std::sort(calls.begin() + 2, calls.begin() + 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"GET " + PlayerPath(), "POST /api/players", "POST " + PlayerPath() + "/flags",
                                               "POST " + PlayerPath() + "/quests", "PUT " + PlayerPath()}));
    ASSERT_EQ(server.RequestsTo(PlayerPath() + "/flags").size(), 1u);
    const Json posted = Json::parse(server.RequestsTo(PlayerPath() + "/flags")[0].body);
    EXPECT_EQ(Named(posted, "ChallengesPlayed"), (Json{{"name", "ChallengesPlayed"}, {"value", "0"}}));
    const Json saved = Json::parse(server.RequestsTo(PlayerPath()).back().body);
    ASSERT_EQ(saved["gameFlags"].size(), posted.size());
    EXPECT_EQ(Named(saved["gameFlags"], "ChallengesPlayed"),
              (Json{{"_id", "id-ChallengesPlayed"}, {"name", "ChallengesPlayed"}, {"value", "0"}}));
    // A first launch posts every quest it made active: the dailies, the challenges and the
    // first world quest; the upload then carries them with their ids.
    const Json quests = Json::parse(server.RequestsTo(PlayerPath() + "/quests")[0].body);
    EXPECT_EQ(Named(quests, "SockHunt"),
              (Json{{"name", "SockHunt"}, {"questType", "World"}, {"claimed", false}, {"active", true}, {"completed", false}}));
    EXPECT_TRUE(Named(quests, "DailyCoins").is_object());
    EXPECT_TRUE(Named(quests, "SandboxTrip").is_null()) << "the second world quest is not active yet";
    EXPECT_EQ(saved["quests"].size(), quests.size());
    EXPECT_EQ(Named(saved["quests"], "SockHunt")["_id"], "id-SockHunt");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString(GamePersistence::kLastConnectedKey), "true");
}

}  // namespace
}  // namespace game
