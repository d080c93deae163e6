#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "core/save/GameData.h"
#include "core/save/GamePersistence.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "engine/serialization/JsonSerializer.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDataDirectory.h"
#include "world/interaction/InteractionManager.h"
#include "world/openables/Chest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace app {
namespace {

// The test zone's chest as the game quits.
bool g_watching = false;
bool g_openAtQuit = false;
bool g_offeredAtQuit = false;

class ChestWatcher : public engine::Component {
public:
    void OnApplicationQuit() override {
        game::Chest* chest = engine::FindObjectOfType<game::Chest>();
        g_openAtQuit = chest && chest->IsOpen();
        game::InteractionManager* manager = game::InteractionManager::Instance.Get();
        g_offeredAtQuit = chest && manager && manager->Current() == chest;
    }
};

[[maybe_unused]] const bool kHooked = (engine::Engine::RegisterBootHook([] {
    if (!g_watching) return;
    engine::GameObject* watcher = engine::GameObject::Create("ChestWatcher");
    watcher->AddComponent<ChestWatcher>();
    engine::SceneManager::Instance().DontDestroyOnLoad(watcher);
}), true);

/// Launches of the shipped game on one data directory, offline.
class ChestScriptTest : public ::testing::Test {
protected:
    ChestScriptTest() {
        engine::Preferences::Reload();
        g_watching = true;
    }
    ~ChestScriptTest() override {
        g_watching = false;
        engine::Preferences::Reload();
    }

    int Launch(const std::string& scene, const std::string& script) {
        engine::Preferences::Reload();
        CommandLine line;
        line.headless = true;
        line.fast = true;
        line.scene = scene;
        line.script = (testsupport::FixtureContent("scripts") / script).string();
        line.contentRoot = PRANKELS_CONTENT_DIR;
        return GameApp(line).Run();
    }
    static std::map<std::string, std::string> SavedFlags() {
        engine::Preferences::Reload();
        game::GameData saved;
        EXPECT_TRUE(engine::FromJson(engine::Preferences::GetString(game::GamePersistence::kGameDataKey), saved));
        std::map<std::string, std::string> flags;
        for (const auto& record : saved.GameFlagDatas) flags[record->name] = record->value;
        return flags;
    }

    testsupport::TempDataDirectory data;
    testsupport::RefusingPort nowhere;
    testsupport::ScopedEnv serverUrl{"PRANKELS_SERVER_URL", nowhere.Url("/api")};
    testsupport::ScopedEnv connectivity{"PRANKELS_CONNECTIVITY_URL", nowhere.Url("/")};
};

TEST_F(ChestScriptTest, TheTestZoneChestPaysItsCoinsOnceAndStaysOpenAfterARestart) {
    ASSERT_EQ(Launch("TestZone", "chest_open.txt"), 0);
    EXPECT_TRUE(g_openAtQuit);
    EXPECT_FALSE(g_offeredAtQuit) << "the payout withdraws it from the button";
    EXPECT_EQ(SavedFlags()["Coins"], "10");
    EXPECT_EQ(SavedFlags()["TestZoneChestOpened"], "True");

    ASSERT_EQ(Launch("Sandbox", "chest_again.txt"), 0);
    EXPECT_TRUE(g_openAtQuit) << "the opened flag opens it as the zone loads after the save is bound";
    EXPECT_FALSE(g_offeredAtQuit) << "an open chest is not offered";
    EXPECT_EQ(SavedFlags()["Coins"], "10");
}

}  // namespace
}  // namespace app
