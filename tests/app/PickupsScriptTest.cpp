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
#include "world/pickups/PersistentPickup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace app {
namespace {

// Which of the city's pickups are about when the game quits, by name.
bool g_watching = false;
std::map<std::string, bool> g_shownAtQuit;

class PickupWatcher : public engine::Component {
public:
    void OnApplicationQuit() override {
        for (game::PersistentPickup* pickup : engine::FindObjectsOfType<game::PersistentPickup>(true)) {
            g_shownAtQuit[pickup->gameObject()->name()] = pickup->gameObject()->activeInHierarchy();
        }
    }
};

[[maybe_unused]] const bool kHooked = (engine::Engine::RegisterBootHook([] {
    if (!g_watching) return;
    engine::GameObject* watcher = engine::GameObject::Create("PickupWatcher");
    watcher->AddComponent<PickupWatcher>();
    engine::SceneManager::Instance().DontDestroyOnLoad(watcher);  // the second launch loads the city
}), true);

/// Launches of the shipped game on one data directory, offline.
class PickupsScriptTest : public ::testing::Test {
protected:
    PickupsScriptTest() {
        engine::Preferences::Reload();
        g_watching = true;
    }
    ~PickupsScriptTest() override {
        g_watching = false;
        engine::Preferences::Reload();
    }

    int Launch(const std::string& scene, const std::string& script) {
        engine::Preferences::Reload();  // a new process reads the store from disk
        CommandLine line;
        line.headless = true;
        line.fast = true;
        line.scene = scene;
        line.script = (testsupport::FixtureContent("scripts") / script).string();
        line.contentRoot = PRANKELS_CONTENT_DIR;
        g_shownAtQuit.clear();
        return GameApp(line).Run();
    }
    static std::map<std::string, bool> SavedCollected() {
        engine::Preferences::Reload();
        game::GameData saved;
        EXPECT_TRUE(engine::FromJson(engine::Preferences::GetString(game::GamePersistence::kGameDataKey), saved));
        std::map<std::string, bool> collected;
        for (const auto& record : saved.PickupDatas) collected[record->Name] = record->Collected;
        return collected;
    }

    testsupport::TempDataDirectory data;
    testsupport::RefusingPort nowhere;
    testsupport::ScopedEnv serverUrl{"PRANKELS_SERVER_URL", nowhere.Url("/api")};
    testsupport::ScopedEnv connectivity{"PRANKELS_CONNECTIVITY_URL", nowhere.Url("/")};
};

TEST_F(PickupsScriptTest, ASockTakenInTheCityIsStillGoneAfterARestart) {
    using Shown = std::map<std::string, bool>;
    ASSERT_EQ(Launch("CityZone", "sock_walk.txt"), 0);
    EXPECT_EQ(g_shownAtQuit, (Shown{{"Odd Sock", true}, {"Spotted Sock", true}, {"Striped Sock", false}}));
    const Shown taken{{"Odd Sock", false}, {"Spotted Sock", false}, {"Striped Sock", true}};
    EXPECT_EQ(SavedCollected(), taken);

    ASSERT_EQ(Launch("Sandbox", "socks_again.txt"), 0);
    EXPECT_EQ(g_shownAtQuit, (Shown{{"Odd Sock", true}, {"Spotted Sock", true}, {"Striped Sock", false}}))
        << "the city's load bound the saved records";
    EXPECT_EQ(SavedCollected(), taken) << "and appended none";
}

}  // namespace
}  // namespace app
