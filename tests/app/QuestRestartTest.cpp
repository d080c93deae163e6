/*
 * Launches the game twice against a local server that stores quest records, checking that the
 * first launch posts the active quests and the second binds the saved ones without posting again.
 * The AtQuit callback notes the current world quest and whether quests are bound, while the server
 * object lives through both launches and keeps the requests it received. Online tests go through
 * LaunchOnline; a plain Launch stays offline.
 */
#include "RestartFixture.h"

#include "progression/quests/QuestManager.h"
#include "support/StoringGameServer.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace app {
namespace {

using testsupport::ScopedEnv;
using Json = nlohmann::json;

/// Launches of the shipped game on one data directory against a game server that stores what
/// it is sent.
class QuestRestartTest : public apptest::RestartTest {
protected:
    static constexpr const char* kAccount = "quest-restart";

    QuestRestartTest() {
        // Where the sock hunt stands, and whether quests are bound, as the game quits.
        AtQuit([this] {
            game::QuestManager* quests = game::QuestManager::Instance.Get();
            game::Quest* hunt = quests ? quests->CurrentWorldQuest() : nullptr;
            // Name and step index together, so SockHunt at index 1 reads "SockHunt 1". Having no
            // manager or no world quest gives "none".
            huntAtQuit = hunt ? hunt->name() + " " + std::to_string(hunt->CurrentStepIndex()) : "none";
            boundAtQuit = quests && quests->Inited();
        });
    }

    int LaunchOnline(const std::string& scene, const std::string& script) {
        // These take the place of the base fixture's refusing addresses while Launch runs.
        ScopedEnv url("PRANKELS_SERVER_URL", game.ApiUrl());
        ScopedEnv page("PRANKELS_CONNECTIVITY_URL", game.ConnectivityUrl());
        return Launch(scene, script);
    }
    /// The saved quest records' server ids, by name.
    static std::map<std::string, std::string> SavedIds() {
        std::map<std::string, std::string> ids;
        for (const auto& record : Saved().QuestDatas) ids[record->Name] = record->Id;
        return ids;
    }
    std::vector<testsupport::ReceivedRequest> QuestPosts() { return game.Http().RequestsTo(game.PlayerPath() + "/quests"); }

    // The server and the account variable below share kAccount, so the player the game reports is
    // the one whose requests QuestPosts looks up.
    testsupport::StoringGameServer game{kAccount};
    ScopedEnv account{"PRANKELS_ACCOUNT_ID", kAccount};
    std::string huntAtQuit;
    bool boundAtQuit = false;
};

TEST_F(QuestRestartTest, AFirstLaunchPostsTheActiveQuestsAndARestartBindsThemWithTheirIds) {
    ASSERT_EQ(LaunchOnline("CityZone", "sock_quest.txt"), 0) << "the script checks the hunt moved on";
    EXPECT_EQ(huntAtQuit, "SockHunt 1");
    ASSERT_EQ(QuestPosts().size(), 1u);
    std::map<std::string, std::string> posted;
    for (const Json& quest : Json::parse(QuestPosts()[0].body)) posted[quest["name"]] = quest["questType"];
    EXPECT_EQ(posted, (std::map<std::string, std::string>{{"CityChestOpener", "Challenges"},
                                                          {"CitySockCollector", "Challenges"},
                                                          {"DailyChest", "Daily"},
                                                          {"DailyCoins", "Daily"},
                                                          {"DailyGames", "Daily"},
                                                          {"DailyScore", "Daily"},
                                                          {"SockHunt", "World"}}));
    const std::map<std::string, std::string> ids = SavedIds();
    // A posted quest with no saved record makes at throw, which fails the test instead of passing
    // over the gap.
    for (const auto& [name, kind] : posted) EXPECT_TRUE(ids.at(name).starts_with("quests-")) << name << " has its server id";
    EXPECT_EQ(ids.at("SandboxTrip"), "") << "not active, not posted";

    ASSERT_EQ(LaunchOnline("Sandbox", "socks_again.txt"), 0);
    EXPECT_TRUE(boundAtQuit);
    EXPECT_EQ(huntAtQuit, "SockHunt 1") << "worked out again from the saved sock count";
    // The count runs over both launches, so staying at 1 means the second posted nothing.
    EXPECT_EQ(QuestPosts().size(), 1u) << "the server knows every record: nothing to post";
    EXPECT_EQ(SavedIds(), ids);
}

TEST_F(QuestRestartTest, AQuestThatIsNotWhereTheScriptExpectsItEndsTheRun) {
    // The failed script check has to reach the caller as exit code 1.
    EXPECT_EQ(Launch("CityZone", "sock_hunt_done.txt"), 1);
}

}  // namespace
}  // namespace app
