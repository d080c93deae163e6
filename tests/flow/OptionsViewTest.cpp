/*
 * Drives the options screen of the sandbox stage by pressing its canvas nodes, then checks what
 * reaches the audio manager, the mixer groups, the stored save and the service doubles. A test
 * that needs a particular save stores it before Launch, because the save is bound there.
 * OpenOptions then reaches the view from the zone's screen, except where a test calls the view
 * directly.
 */
#include "OptionsFixture.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/flags/StringGameFlag.h"
#include "core/game/GameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Links.h"
#include "engine/util/Clock.h"
#include "flow/ui/OptionsView.h"
#include "flow/ui/widgets/ToggleButton.h"

#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

#include <chrono>

namespace game {
namespace {

using engine::AudioMixerGroup;

class OptionsViewTest : public flowtest::OptionsTest {
protected:
    // The name must be a node below OptionsView that carries a ToggleButton, since the lookup is
    // dereferenced directly.
    ToggleButton& Switch(const std::string& name) {
        return *driver.Find("UI MANAGER/Canvas/OptionsView/" + name)->GetComponent<ToggleButton>();
    }
    AudioMixerGroup& Group(const std::string& name) {
        return *Engine().content().LoadAsset<AudioMixerGroup>("audio/mixer/" + name);
    }
    OptionsView& Options() { return *driver.Find("UI MANAGER/Canvas/OptionsView")->GetComponent<OptionsView>(); }
    /// The parameters of the last event sent.
    nlohmann::ordered_json LastSent() const {
        // With nothing sent, the empty object makes value() fall back to its default, so a check
        // on the last event fails normally instead of reading past an empty list.
        const auto sent = analytics->Sent();
        return sent.empty() ? nlohmann::ordered_json::object() : sent.back();
    }

    // Declared before useAnalytics, whose initialiser takes it: members are built in declaration
    // order.
    std::shared_ptr<testsupport::RecordingAnalytics> analytics = std::make_shared<testsupport::RecordingAnalytics>();
    testsupport::UseBackend<engine::AnalyticsService> useAnalytics{analytics};
};

TEST_F(OptionsViewTest, TheSwitchesShowTheSavedStateAndTurnMusicAndEffectsOnAndOff) {
    // The two switches differ, so neither swapped switches nor a shared default could pass the
    // checks below.
    StoreAudio(false, true);
    Launch();
    OpenOptions();  // from the zone's screen, which the close button goes back to
    EXPECT_FALSE(Switch("Music").IsOn()) << "the save bound after the screen started";
    EXPECT_TRUE(Switch("Sound").IsOn());

    analytics->JoinCheck();
    Press("OptionsView/Sound");
    EXPECT_FALSE(Audio().SfxEnabled());
    EXPECT_NE(LastSent().value("content_title", "").find("settings|sound off"), std::string::npos);
    Press("OptionsView/Music");
    EXPECT_TRUE(Audio().MusicEnabled());
    EXPECT_NE(LastSent().value("content_title", "").find("settings|music on"), std::string::npos);
    EXPECT_EQ(LastSent().value("interaction", ""), "settings change");
    // The flags are checked right after each press, the group volumes only after this wait. The
    // group that is on is expected at 0, the one that is off at kSilence.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Group("Sfx").volume(), AudioMixerGroup::kSilence);
    EXPECT_FLOAT_EQ(Group("Music").volume(), 0.0f);
    EXPECT_FALSE(Persistence().GameData().AudioData->SfxEnabled) << "the save's own record";

    Press("OptionsView/Close");
    StepSeconds(0.5);
    EXPECT_FALSE(Visible("OptionsView"));
    EXPECT_TRUE(Visible("ZoneHud"));
}

TEST_F(OptionsViewTest, TheLegalPagesAndTheSupportMailOpenInTheSystemHandler) {
    engine::LinkRecorder links;
    Launch();
    OpenOptions();
    // The space in the id must arrive as %20. The key is deleted between the two support presses,
    // so the second address has an empty id and two %20 in a row, which shows the id is read at
    // each press.
    engine::Preferences::SetString("PlayerID", "p-42 x");
    Press("OptionsView/Privacy");
    Press("OptionsView/Terms");
    Press("OptionsView/Support");
    engine::Preferences::DeleteKey("PlayerID");
    Press("OptionsView/Support");
    size_t clicks = 0;
    // Privacy, Terms and two Support presses make four clicks, counted before another step runs.
    for (const auto& handle : Audio().activeAudio()) clicks += handle->audioSource()->clip()->name() == "Click" ? 1 : 0;
    EXPECT_EQ(clicks, 4u) << "buttons bound by the screen keep their click sound";
    EXPECT_EQ(links.Addresses(),
              (std::vector<std::string>{
                  "http://www.prankels.example/privacy",
                  "http://www.prankels.example/terms",
                  "mailto:support@prankels.example?subject=Prankels%20support"
                  "&body=Player%3A%20p-42%20x%20---%20Tell%20us%20what%20happened%3A",
                  "mailto:support@prankels.example?subject=Prankels%20support"
                  "&body=Player%3A%20%20---%20Tell%20us%20what%20happened%3A",
              }));
}

TEST_F(OptionsViewTest, ElevenTapsRevealTheDeveloperButtonAndThreeOfThoseSwitchDeveloperModeOn) {
    Launch();
    OpenOptions();
    for (int i = 0; i < 10; ++i) Press("OptionsView/Title");
    EXPECT_FALSE(Active("OptionsView/DevMode"));
    // Taken after the tenth tap, so the eleventh alone accounts for the one extra sound.
    const size_t sounds = Audio().activeAudio().size();
    Press("OptionsView/Title");
    EXPECT_TRUE(Active("OptionsView/DevMode"));
    EXPECT_EQ(Audio().activeAudio().size(), sounds + 1) << "the reveal plays its sound";
    Step();
    // Two presses must change nothing, and the third switches the mode on.
    Press("OptionsView/DevMode");
    Press("OptionsView/DevMode");
    EXPECT_FALSE(GameManager::Instance->DevMode());
    EXPECT_FALSE(Active("OptionsView/DevOptions"));
    Press("OptionsView/DevMode");
    EXPECT_TRUE(GameManager::Instance->DevMode());
    EXPECT_TRUE(Active("OptionsView/DevOptions"));

    Options().ClearDevMode();
    EXPECT_EQ(Options().devModeShowCount(), 0);
    EXPECT_EQ(Options().devModeEnableCount(), 0);
}

TEST_F(OptionsViewTest, ResetDailyMakesTheLastLoginYesterday) {
    using namespace std::chrono;
    // Yesterday crosses a month end here: the day before 1 March 2026 is 28 February, as 2026 is
    // no leap year.
    engine::Clock::SetFake(sys_days(2026y / March / 1) + hours(1), hours(2));
    auto* lastLogin = Engine().content().CreateAsset<StringGameFlag>("LastLogin", {"default"});
    Launch();
    Options().ResetDaily();
    engine::Clock::ClearFake();
    EXPECT_EQ(lastLogin->Value(), "2026-02-28");
}

TEST_F(OptionsViewTest, TheDataResetIsOneTapAwayAndEndsTheGame) {
    // Music is stored as off, so finding it on after the reset proves the old record was replaced.
    StoreAudio(false, false);
    Launch();
    OpenOptions();
    Press("OptionsView/ClearData");
    GameData saved;
    ASSERT_TRUE(engine::FromJson(engine::Preferences::GetString(GamePersistence::kGameDataKey), saved));
    EXPECT_TRUE(saved.AudioData->MusicEnabled) << "a fresh save";
    // The new save is read straight after the press, whereas the quit is checked one step later.
    Step();
    EXPECT_TRUE(Engine().HasQuit());
}

}  // namespace
}  // namespace game
