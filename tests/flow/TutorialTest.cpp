/*
 * Exercises the paged tutorial and the spotlight overlay on a loaded stage whose current screen is
 * the Hud. Show opens the tutorial with a title, pages and an action label; the arrows then move
 * the index, and the action button goes back to the screen before it and raises Closed. The
 * overlay is separate: it frames a single button and goes away when that button is pressed. Both
 * are reached through static instances, so the stage must be loaded before a test touches them.
 */
#include "ShellFixture.h"

#include "core/analytics/AnalyticsManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/tutorial/TutorialManager.h"
#include "flow/tutorial/TutorialOverlayController.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

const char* kTutorial = "UI MANAGER/Canvas/Tutorial/";

class TutorialTest : public flowtest::ShellTest {
protected:
    // The Hud is made current first so that the tutorial has a previous screen to go back to.
    TutorialTest() {
        LoadStage();
        Transition("Hud");
    }
    // Builds numbered pages: Pages(3) gives pictures "tutorial/page0" to "tutorial/page2" and
    // texts "Page 0" to "Page 2", so an expected value names the index it came from.
    static std::vector<TutorialStep> Pages(int n) {
        std::vector<TutorialStep> pages;
        for (int i = 0; i < n; ++i) pages.push_back({"tutorial/page" + std::to_string(i), "Page " + std::to_string(i)});
        return pages;
    }
    std::string Read(const std::string& node) { return driver.Text(kTutorial + node); }
    // Asks whether a press would land, without pressing, so checking an arrow never flips a page.
    bool Arrow(const std::string& side) { return static_cast<bool>(driver.CanPress(kTutorial + side)); }
    float ArrowAlpha(const std::string& side) { return driver.Find(kTutorial + side)->GetComponent<CanvasGroup>()->alpha(); }
    TutorialManager& Tutorial() { return *TutorialManager::Instance; }
};

TEST_F(TutorialTest, ThePagesFlipWithTheArrowsAndNeverPastEitherEnd) {
    Tutorial().Show("Catch The Chicken", Pages(3), "Play!");
    StepSeconds(0.2);
    ASSERT_TRUE(Visible("Tutorial"));
    EXPECT_EQ(Read("Title"), "Catch The Chicken");
    // The shown title keeps its capitals, but the analytics value is in lower case and adds the
    // title as a last part that page_name does not have.
    EXPECT_EQ(AnalyticsManager::Param("content_title"), "quorble prankels brinmoor|mini game tutorial|catch the chicken");
    EXPECT_EQ(AnalyticsManager::Param("page_name"), "app|us|quorble prankels brinmoor|mini game tutorial");
    EXPECT_EQ(Read("Action/Label"), "Play!");
    EXPECT_EQ(Read("Page/Description"), "Page 0");
    EXPECT_FALSE(Arrow("Left"));
    EXPECT_FLOAT_EQ(ArrowAlpha("Left"), 0.3f);
    EXPECT_TRUE(Arrow("Right"));

    EXPECT_TRUE(driver.Press(std::string(kTutorial) + "Right"));
    EXPECT_TRUE(driver.Press(std::string(kTutorial) + "Right"));
    EXPECT_EQ(Read("Page/Description"), "Page 2");
    EXPECT_EQ(driver.Find(std::string(kTutorial) + "Page/Picture")->GetComponent<Image>()->sprite(), "tutorial/page2");
    EXPECT_FALSE(Arrow("Right"));
    EXPECT_TRUE(Arrow("Left"));
    EXPECT_FLOAT_EQ(ArrowAlpha("Left"), 1.0f);
    // Calls the manager directly, past the blocked arrow, to show that the index itself is held at
    // the last page and not just the button.
    Tutorial().NextStep(1);
    EXPECT_EQ(Tutorial().CurrentIndex(), 2);

    // Showing again from page 2 must start over at index 0. With one page that index is both the
    // first and the last, so both arrows are blocked.
    Tutorial().Show("Solo", Pages(1), "Back");
    EXPECT_FALSE(Arrow("Left"));
    EXPECT_FALSE(Arrow("Right"));
    EXPECT_FLOAT_EQ(ArrowAlpha("Right"), 0.3f);
}

TEST_F(TutorialTest, TheActionButtonReturnsToThePreviousScreenAndRaisesClosedOnce) {
    int closed = 0;
    auto sub = Tutorial().Closed.Subscribe([&] { ++closed; });
    Tutorial().Show("Zombies", Pages(2), "Resume");
    StepSeconds(0.2);
    // Were the listener added a second time, one press would raise Closed twice and the count
    // below would be 2.
    Tutorial().Bind("Zombies", Pages(2), "Resume");  // binding again keeps one action
    ASSERT_TRUE(driver.PressText("Resume"));
    StepSeconds(0.2);
    EXPECT_EQ(closed, 1);
    // The manager switches its current view early; the tutorial is checked for being gone only
    // after a further second, once its hide has had time to play.
    EXPECT_EQ(Manager().CurrentView(), Config("Hud"));
    StepSeconds(1.0);
    EXPECT_FALSE(Visible("Tutorial"));
    EXPECT_TRUE(Visible("Hud"));

    // A caller may put its own action on the button after Show.
    int started = 0;
    Tutorial().Show("Zombies", Pages(2), "Play!");
    // Clearing the listeners also takes off the closing action that Show put there, which is why
    // the closed count stays at 1 below.
    Tutorial().Button()->onClick.RemoveAllListeners();
    Tutorial().Button()->onClick.AddListener([&] { ++started; });
    StepSeconds(0.2);
    ASSERT_TRUE(driver.PressText("Play!"));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(TutorialTest, TheSpotlightFramesAButtonAndClosesWhenItIsPressed) {
    auto* play = driver.Find("UI MANAGER/Canvas/Hud/Play")->GetComponent<Button>();
    int played = 0;
    play->onClick.AddListener([&] { ++played; });
    TutorialOverlayController& overlay = *TutorialOverlayController::Instance;
    // The four pieces move out by half the button's size, 100 to each side and 40 up and down, the
    // same half width and height used for the corner below.
    overlay.Mask(play);
    Step();
    EXPECT_TRUE(Visible("Overlay"));
    EXPECT_EQ(overlay.Top()->anchoredPosition(), glm::vec2(0, 40));
    EXPECT_EQ(overlay.Bottom()->anchoredPosition(), glm::vec2(0, -40));
    EXPECT_EQ(overlay.Right()->anchoredPosition(), glm::vec2(100, 0));
    EXPECT_EQ(overlay.Left()->anchoredPosition(), glm::vec2(-100, 0));
    // At (w/2, h/2) in the button's own space, back under the overlay: with a centred pivot, the
    // button's upper-right corner.
    EXPECT_EQ(overlay.Container()->transform()->parent()->gameObject()->name(), "Overlay");
    glm::vec3 corner = play->transform()->position() + glm::vec3(100, 40, 0);
    EXPECT_NEAR(glm::length(overlay.Container()->transform()->position() - corner), 0.0f, 1e-3);

    // The press has to get through the frame to the button's own listener as well as close the
    // overlay.
    ASSERT_TRUE(driver.Press("UI MANAGER/Canvas/Hud/Play"));
    EXPECT_EQ(played, 1);
    StepSeconds(1.0);
    EXPECT_FALSE(Visible("Overlay"));
    // Pressing again after the overlay has gone shows that the button's own listener was left in
    // place.
    ASSERT_TRUE(driver.Press("UI MANAGER/Canvas/Hud/Play"));
    EXPECT_EQ(played, 2);
}

}  // namespace
}  // namespace game
