#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "core/audio/AudioManager.h"
#include "core/save/GameData.h"
#include "core/save/GamePersistence.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/serialization/JsonSerializer.h"
#include "flow/ui/widgets/ToggleButton.h"
#include "engine/ui/UiDriver.h"
#include "support/EngineFixture.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>

#include <optional>

namespace app {
namespace {

// Notes what the options screen shows when the game quits. The save binds through the account
// step, which reports the player at once with no server to reach.
bool g_standInActive = false;
std::optional<bool> g_musicSwitchAtQuit;

class QuitWatcher : public engine::Component {
public:
    void OnApplicationQuit() override {
        engine::GameObject* music = engine::UiDriver().Find("UI MANAGER/Canvas/OptionsView/Music");
        if (music) g_musicSwitchAtQuit = music->GetComponent<game::ToggleButton>()->IsOn();
    }
};

[[maybe_unused]] const bool kHooked = (engine::Engine::RegisterBootHook([] {
    if (g_standInActive) engine::GameObject::Create("QuitWatcher")->AddComponent<QuitWatcher>();
}), true);

class OptionsScriptTest : public ::testing::Test {
protected:
    OptionsScriptTest() {
        engine::Preferences::Reload();
        g_standInActive = true;
    }
    ~OptionsScriptTest() override {
        g_standInActive = false;
        engine::Preferences::Reload();
    }

    /// One launch of the game on a script, as `prankels --headless --scene Sandbox --script FILE`.
    int Launch(const std::string& script) {
        engine::Preferences::Reload();  // a new process reads the store from disk
        CommandLine line;
        line.headless = true;
        line.fast = true;
        line.scene = "Sandbox";
        line.script = (testsupport::FixtureContent("scripts") / script).string();
        line.contentRoot = PRANKELS_CONTENT_DIR;
        g_musicSwitchAtQuit.reset();
        return GameApp(line).Run();
    }
    static bool SavedMusic() {
        engine::Preferences::Reload();
        game::GameData saved;
        EXPECT_TRUE(engine::FromJson(engine::Preferences::GetString(game::GamePersistence::kGameDataKey), saved));
        return saved.AudioData->MusicEnabled;
    }

    testsupport::TempDataDirectory data;
};

TEST_F(OptionsScriptTest, MusicTurnedOffOnTheOptionsScreenStaysOffAfterARestart) {
    ASSERT_EQ(Launch("music_off.txt"), 0);
    EXPECT_EQ(g_musicSwitchAtQuit, false);
    EXPECT_FALSE(SavedMusic());

    ASSERT_EQ(Launch("options_again.txt"), 0);
    EXPECT_EQ(g_musicSwitchAtQuit, false) << "the switch shows the saved state";
    EXPECT_FALSE(SavedMusic()) << "the second launch bound the record and saved it again";
}

}  // namespace
}  // namespace app
