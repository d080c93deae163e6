#include "core/save/GamePersistence.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/services/EventLog.h"
#include "StartupFlowFixture.h"
#include "support/ContentServer.h"

#include <gtest/gtest.h>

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

TEST_F(GameStartTest, OnlineTheAccountIsCreatedTheFlagsPostedAndQuittingUploadsTheSave) {
    testsupport::ServeContent(server, {});
    server.Post("/api/players", LocalHttpServer::Reply(201, R"({"playerId":")" + PlayerId() + R"("})"));
    // The server gives every posted flag an id of its name.
    server.Post(PlayerPath() + "/flags", [](const httplib::Request& request, httplib::Response& response) {
        Json stored = Json::array();
        for (const Json& flag : Json::parse(request.body)) {
            stored.push_back({{"_id", "id-" + flag["name"].get<std::string>()}, {"name", flag["name"]}, {"value", flag["value"]}});
        }
        response.set_content(stored.dump(), "application/json");
    });
    server.Put(PlayerPath(), LocalHttpServer::Reply(200, "{}"));
    PlayToTheFirstZone();
    // The flag post's reply brings the ids the save upload needs.
    ASSERT_TRUE(StepUntil([] { return !GamePersistence::Instance->GameData().GameFlagDatas[0]->_id.empty(); }));
    Engine().Quit();

    std::vector<std::string> calls;
    for (const auto& request : server.Requests()) {
        if (request.path.starts_with("/api")) calls.push_back(request.method + " " + request.path);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"GET " + PlayerPath(), "POST /api/players", "POST " + PlayerPath() + "/flags",
                                               "PUT " + PlayerPath()}));
    ASSERT_EQ(server.RequestsTo(PlayerPath() + "/flags").size(), 1u);
    const Json posted = Json::parse(server.RequestsTo(PlayerPath() + "/flags")[0].body);
    EXPECT_EQ(posted[0], (Json{{"name", "CameraBattery"}, {"value", "False"}}));
    const Json saved = Json::parse(server.RequestsTo(PlayerPath()).back().body);
    ASSERT_EQ(saved["gameFlags"].size(), posted.size());
    EXPECT_EQ(saved["gameFlags"][0], (Json{{"_id", "id-CameraBattery"}, {"name", "CameraBattery"}, {"value", "False"}}));
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString(GamePersistence::kLastConnectedKey), "true");
}

}  // namespace
}  // namespace game
