#include "RestartFixture.h"

#include "engine/ui/UiDriver.h"
#include "flow/ui/widgets/ToggleButton.h"

#include <optional>

namespace app {
namespace {

// The save binds through the account step, which reports the player at once with no server
// to reach.
class OptionsScriptTest : public apptest::RestartTest {
protected:
    OptionsScriptTest() {
        // What the options screen shows as the game quits.
        AtQuit([this] {
            engine::GameObject* music = engine::UiDriver().Find("UI MANAGER/Canvas/OptionsView/Music");
            musicSwitchAtQuit = music ? std::optional(music->GetComponent<game::ToggleButton>()->IsOn()) : std::nullopt;
        });
    }
    static bool SavedMusic() { return Saved().AudioData->MusicEnabled; }

    std::optional<bool> musicSwitchAtQuit;
};

TEST_F(OptionsScriptTest, MusicTurnedOffOnTheOptionsScreenStaysOffAfterARestart) {
    ASSERT_EQ(Launch("CityZone", "music_off.txt"), 0);
    EXPECT_EQ(musicSwitchAtQuit, false);
    EXPECT_FALSE(SavedMusic());

    musicSwitchAtQuit.reset();
    ASSERT_EQ(Launch("CityZone", "options_again.txt"), 0);
    EXPECT_EQ(musicSwitchAtQuit, false) << "the switch shows the saved state";
    EXPECT_FALSE(SavedMusic()) << "the second launch bound the record and saved it again";
}

}  // namespace
}  // namespace app
