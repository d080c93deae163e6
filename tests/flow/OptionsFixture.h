#pragma once

#include "ShellFixture.h"

#include "core/audio/AudioManager.h"
#include "core/save/GameData.h"
#include "core/save/GamePersistence.h"
#include "core/server/GameServerDataController.h"
#include "engine/platform/Preferences.h"
#include "engine/serialization/JsonSerializer.h"

#include <string>

namespace flowtest {

/// The shipped game in the sandbox with both roots, its save bound once the account step has
/// been reported over.
class OptionsTest : public ShellTest {
protected:
    OptionsTest() : ShellTest(PRANKELS_CONTENT_DIR, testsupport::ShippedManagers()) {}

    void Launch() {
        LoadStage("Sandbox");
        game::GameServerDataController::PlayerBound.Raise();
        Step();
    }
    /// A save on disk whose audio record holds the switches.
    static void StoreAudio(bool music, bool sfx) {
        game::GameData data(1);
        data.AudioData->MusicEnabled = music;
        data.AudioData->SfxEnabled = sfx;
        engine::Preferences::SetString(game::GamePersistence::kGameDataKey, engine::ToJson(data));
    }
    /// Presses a node of the UI MANAGER's canvas, failing the test when the press is refused.
    void Press(const std::string& path) {
        auto outcome = driver.Press("UI MANAGER/Canvas/" + path);
        ASSERT_TRUE(outcome) << outcome.reason;
    }
    /// From the zone's screen, which holds the Settings button: the intro seen, as in any zone.
    void OpenOptions() {
        if (!Visible("ZoneHud")) {
            Flag("IntroSeen")->Set(true);
            Manager().SetDefaultView();
            StepSeconds(0.5);
        }
        Press("ZoneHud/SettingsButton");
        StepSeconds(0.5);
        ASSERT_TRUE(Visible("OptionsView"));
    }
    bool Active(const std::string& path) { return driver.IsActive("UI MANAGER/Canvas/" + path); }
    game::AudioManager& Audio() { return *game::AudioManager::Instance; }
};

}  // namespace flowtest
