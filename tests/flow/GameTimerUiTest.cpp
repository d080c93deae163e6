/*
 * Checks a countdown HUD against a real GameTimer: its view is up only between the timer's start
 * and stop, the label and both bars follow the time left, and seconds become text in a fixed way.
 * The fixture creates the view's config asset first, then builds the view tree and the HUD from
 * JSON that names them by path. A test moves the timer, steps a frame and reads the widgets back.
 * The text formatter is static, so it is tested without the fixture.
 */
#include "ShellFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "flow/hud/GameTimerUi.h"
#include "flow/minigame/GameTimer.h"
#include "support/ContentSnippet.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

// These must stay equal to the hex strings given to the HUD in the fixture: 0x80 is 128 and 0x33
// is 51, each divided by 255.
const Color kCalm{0, 128 / 255.0f, 1, 1};
const Color kHurry{1, 51 / 255.0f, 0, 1};

/// The shell's UI with a timer view (a plain view holding two bars and a label) and its
/// GameTimerUi.
class GameTimerUiTest : public flowtest::ShellTest {
protected:
    GameTimerUiTest() {
        LoadStage();
        Engine().content().CreateAsset<ViewConfig>("views/Timer");
        auto rect = [](const char* name, nlohmann::json components, nlohmann::json children = nlohmann::json::array()) {
            components.insert(components.begin(), nlohmann::json{{"type", "RectTransform"}});
            return nlohmann::json{{"name", name}, {"components", components}, {"children", children}};
        };
        // The Slider names its Fill child by full path, so a bar made here works only as a child
        // of an object called TimerView.
        auto bar = [&](const char* name) {
            return rect(name, {{{"type", "Slider"}, {"_fillRect", std::string("TimerView/") + name + "/Fill:RectTransform"}}},
                        nlohmann::json::array({rect("Fill", {{{"type", "Image"}}})}));
        };
        testsupport::BuildFromJson(nlohmann::json::array({
            rect("TimerView", {{{"type", "UIView"}, {"_config", "views/Timer"}}},
                 {bar("Left"), bar("Right"), rect("Label", {{{"type", "Text"}}})}),
            // Beside the view, not on it: a plain view switches its object off while hidden.
            {{"name", "TimerHud"},
             {"components",
              {{{"type", "GameTimerUi"},
                {"_uiView", "TimerView:UIView"},
                {"_leftProgress", "TimerView/Left:Slider"},
                {"_rightProgress", "TimerView/Right:Slider"},
                {"_timeRemainingLabel", "TimerView/Label:Text"},
                {"_startColor", "#0080FF"},
                {"_warningColor", "#FF3300"}}}}},
        }));
        ui = driver.Find("TimerHud")->GetComponent<GameTimerUi>();
        timer = GameObject::Create("Run")->AddComponent<GameTimer>();
        // The expected bar values divide by this length, so change both together.
        testsupport::SetFields(*timer, {{"_timerLength", 60.0}});
    }
    UIView* TimerView() { return UIManager::RegisteredView(Engine().content().LoadAsset<ViewConfig>("views/Timer")); }
    Slider* Bar(const char* name) { return driver.Find(std::string("TimerView/") + name)->GetComponent<Slider>(); }
    Graphic* Fill(const char* name) { return driver.Find(std::string("TimerView/") + name + "/Fill")->GetComponent<Image>(); }
    Text* Label() { return driver.Find("TimerView/Label")->GetComponent<Text>(); }

    GameTimerUi* ui;
    GameTimer* timer;
};

TEST_F(GameTimerUiTest, TheViewIsUpExactlyWhileATimerIsActive) {
    EXPECT_FALSE(TimerView()->IsVisible());
    timer->SetActive();
    EXPECT_TRUE(TimerView()->IsVisible());
    EXPECT_EQ(ui->Timer(), timer);
    timer->Stop();
    EXPECT_FALSE(TimerView()->IsVisible());
    EXPECT_EQ(ui->Timer(), nullptr);
}

TEST_F(GameTimerUiTest, TheLabelAndBarsTurnToTheWarningColourAtTenSecondsLeft) {
    struct Case {
        float elapsed;
        const char* label;
        bool warning;
    };
    timer->SetActive();
    // Each case resets the timer and takes its seconds off the 60. After 49.6 there are 10.4 left,
    // which reads as 10 but is still calm; after 50 exactly 10 are left and the warning is on. The
    // colour therefore goes by the unrounded time, and ten itself counts as late.
    for (const Case& c : {Case{20.0f, "40", false}, Case{49.6f, "10", false}, Case{50.0f, "10", true}, Case{59.0f, "1", true}}) {
        SCOPED_TRACE(c.label);
        timer->Reset();
        timer->Modify(-c.elapsed);
        Step();
        EXPECT_EQ(Label()->text(), c.label);
        // Before the warning the label stays white; the start colour goes to the fills alone.
        EXPECT_EQ(Label()->color(), c.warning ? kHurry : Color::White());
        for (const char* bar : {"Left", "Right"}) {
            EXPECT_NEAR(Bar(bar)->value(), 1.0f - c.elapsed / 60.0f, 1e-4f);
            EXPECT_EQ(Fill(bar)->color(), c.warning ? kHurry : kCalm);
        }
    }
}

TEST(GameTimerUiFormatTest, SecondsAreWholeWithGroupSeparatorsAndNeverNegative) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Halves round up: 10.5 gives 11, where rounding to even would give 10. A time slightly below
    // zero must read 0 with no minus sign.
    for (const Case& c : {Case{0.4, "0"}, Case{10.5, "11"}, Case{1234.4, "1,234"}, Case{1234567.0, "1,234,567"}, Case{-0.01, "0"}}) {
        EXPECT_EQ(GameTimerUi::FormatSeconds(c.seconds), c.text) << c.seconds;
    }
}

}  // namespace
}  // namespace game
