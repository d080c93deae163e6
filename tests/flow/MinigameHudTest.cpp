/*
 * Scores, pauses and spends resources during a running gameplay and reads back what the HUD draws.
 * The constructor plays through the intro, so the test bodies start with the gameplay screen up.
 * Pop-ups are found as live ScoreElement objects, while the streak badge, ring and resource dots
 * are found by their path under the HUD. Some changes show at once and others are animated, so the
 * time stepped before a check matters.
 */
#include "MinigameFixture.h"

#include "core/utils/CanvasPositioningExtensions.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tweening.h"
#include "flow/minigame/ResourceView.h"
#include "flow/minigame/ScoreElement.h"
#include "support/ContentSnippet.h"
#include "world/resources/Resource.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace game {
namespace {

class MinigameHudTest : public flowtest::MinigameTest {
protected:
    MinigameHudTest() {
        Open();
        PlayThroughIntro();
    }
    std::vector<ScoreElement*> PopUps() { return engine::FindObjectsOfType<ScoreElement>(); }
    engine::Text* PopUpLabel(ScoreElement* element) {
        return element->gameObject()->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    }
    // An empty path gives the badge's root, which holds the CanvasGroup that fades it.
    engine::GameObject* Node(const std::string& path) {
        return driver.Find("MinigameHud/Gameplay/Streak" + (path.empty() ? "" : "/" + path));
    }
    engine::Color DotColor(int i) { return Node("Dot" + std::to_string(i))->GetComponent<engine::Image>()->color(); }
};

TEST_F(MinigameHudTest, TheScoreAndTheTimerAtTheTopOfTheScreenDoNotOverlap) {
    // Screen boxes as (min x, min y, max x, max y).
    auto box = [&](const std::string& path) {
        engine::GameObject* node = driver.Find(path);
        EXPECT_NE(node, nullptr) << path;
        // Stays all zero when the node is missing, so the test reports the path and carries on.
        std::array<glm::vec3, 4> c{};
        if (node) node->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        // Corners 0 and 2 are opposite ones, the lower left and the upper right, which is enough
        // for an upright box.
        return glm::vec4(c[0].x, c[0].y, c[2].x, c[2].y);
    };
    const glm::vec4 score = box("MinigameHud/Gameplay/Score");
    for (const char* part : {"TimeRemaining", "Left", "Right"}) {
        const std::string path = std::string("UI MANAGER/Canvas/GameTimerView/") + part;
        ASSERT_TRUE(driver.IsActive(path)) << path;
        const glm::vec4 timer = box(path);
        // Two boxes are apart when a gap separates them on at least one axis. Touching edges pass:
        // a score ending at x = 110 beside a timer starting at 110 is not an overlap.
        const bool apart = score.z <= timer.x || timer.z <= score.x || score.w <= timer.y || timer.w <= score.y;
        EXPECT_TRUE(apart) << part;
    }
}

struct PopUpCase {
    int score;
    StreakType streak;
    std::string text;
    engine::Color color;
    bool icon;
};

TEST_F(MinigameHudTest, APopUpShowsTheSignedPointsInItsKindsColourWithTheStreakIconAndThenGoes) {
    const engine::Color plain = engine::Color::White();
    // A lost streak with 0 points leaves the text empty and shows the icon instead of "+0".
    const std::vector<PopUpCase> cases = {
        {25, StreakType::None, "+25", plain, false},
        {-10, StreakType::None, "-10", ScoreElement::DefaultNegativeColor(), false},
        {0, StreakType::Lost, "", ScoreElement::DefaultNegativeColor(), true},
    };
    for (const PopUpCase& c : cases) {
        Manager().AddScore(c.score, Manager().transform(), c.streak, 1.0f);
        std::vector<ScoreElement*> made = PopUps();
        ASSERT_EQ(made.size(), 1u) << c.score;
        engine::Text* label = PopUpLabel(made[0]);
        EXPECT_EQ(label->text(), c.text) << c.score;
        EXPECT_EQ(label->color().r, c.color.r) << c.score;
        EXPECT_EQ(label->color().g, c.color.g) << c.score;
        EXPECT_EQ(made[0]->gameObject()->transform()->Find("Icon")->gameObject()->activeSelf(), c.icon) << c.score;
        // The pop-up's life is 0.3 + 0.6 + 0.2 = 1.1 s, so 1.2 s clears it and the next case finds
        // only its own.
        StepSeconds(1.2);
        EXPECT_TRUE(PopUps().empty()) << "in 0.3 s, out after 0.6 s more in 0.2 s";
    }
    // Three more gains make a bonus: the doubled points in the bonus colour.
    for (int i = 0; i < 3; ++i) Tap();
    // None of the cases above left a streak step, so the taps score 10, 10 and 20. No time passes
    // between them, so all three pop-ups are still alive.
    std::vector<ScoreElement*> made = PopUps();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(PopUpLabel(made[2])->text(), "+20");
    EXPECT_EQ(PopUpLabel(made[2])->color().b, ScoreElement::DefaultBonusColor().b);
}

TEST_F(MinigameHudTest, APopUpKeepsTwoLabelWidthsInsideTheScreenAndGoesAtOnceWhenItsScreenHides) {
    engine::GameObject* far = engine::GameObject::Create("FarLeft");
    // Far enough to the left to fall outside the screen, so the pop-up must be held at its edge.
    far->transform()->SetPosition({-500.0f, 0.0f, 0.0f});
    Manager().AddScore(10, far->transform(), StreakType::None, 1.0f);
    Step();
    ScoreElement* element = PopUps().at(0);
    auto* rect = element->gameObject()->GetComponent<engine::RectTransform>();
    auto* area = element->gameObject()->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>();
    // The limit follows the label's width: with a label 40 wide and an area starting at -400, the
    // pop-up would stop at -320.
    const float margin = 2.0f * PopUpLabel(element)->rectTransform()->rect().width;
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, area->rect().min().x + margin);

    Manager().AddScore(10, Manager().transform(), StreakType::None, 1.0f);
    ASSERT_EQ(PopUps().size(), 2u);
    Manager().PauseGame();
    // Much shorter than a pop-up's 1.1 s life, so they are gone because the screen was hidden and
    // not because their time ran out.
    StepSeconds(0.1);
    EXPECT_TRUE(PopUps().empty()) << "hiding the gameplay screen takes its pop-ups";
}

TEST_F(MinigameHudTest, TheStreakBadgeFillsItsDotsTurnsToTheBonusAtThreeAndEmptiesWhenTheStreakIsLost) {
    const engine::Color empty = engine::Color::FromRgb(49, 78, 116), bonus = engine::Color::FromRgb(255, 230, 0);
    auto* group = Node("")->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    Tap();
    Tap();
    // The badge fades in, so its alpha is read only after this wait.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(DotColor(0), engine::Color::White());
    EXPECT_EQ(DotColor(1), engine::Color::White());
    EXPECT_EQ(DotColor(2), empty);
    EXPECT_FALSE(Node("Multiplier")->activeSelf());
    EXPECT_EQ(Text("MinigameHud/Gameplay/Streak/Label"), "STREAK <size=16>x2</size>");
    Tap();
    // Read straight after the third tap with no step between: dots and multiplier change at once,
    // unlike the alpha.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DotColor(i), bonus) << i;
    EXPECT_TRUE(Node("Multiplier")->activeSelf());

    // Ends the streak without changing the score.
    Manager().AddScore(0, Manager().transform(), StreakType::Lost, 1.0f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DotColor(i), empty) << i;
    EXPECT_FALSE(Node("Multiplier")->activeSelf());
}

TEST_F(MinigameHudTest, TheStreakRingEmptiesFromGreenThroughYellowToRed) {
    auto* fill = Node("Ring/Fill")->GetComponent<engine::Image>();
    Tap();
    // The streak timer lasts 10 s, so 4 s after the tap the ring stands at 0.6. The later readings
    // come at 7 s and 8 s, still before the streak is lost.
    StepSeconds(4.0);  // 0.6 left
    EXPECT_NEAR(fill->fillAmount(), 0.6f, 0.01f);
    EXPECT_EQ(fill->color(), engine::Color::FromRgb(19, 201, 114));
    StepSeconds(3.0);  // 0.3
    EXPECT_EQ(fill->color(), engine::Color::FromRgb(255, 230, 0));
    StepSeconds(1.0);  // 0.2
    EXPECT_EQ(fill->color(), engine::Color::FromRgb(241, 16, 58));
}

TEST_F(MinigameHudTest, TheResourceViewShowsTheActiveResourceAsDotsAndWarnsWhenItIsEmpty) {
    auto* view = engine::FindObjectOfType<ResourceView>();
    auto make = [&](const std::string& name, int max, int current) {
        Resource* r = testsupport::BuildWith<Resource>(name, {{"_max", max}, {"_starting", current}, {"_name", name}});
        Step();
        // The view follows whichever resource was made active last, so making the next one
        // replaces this one on screen.
        r->SetActive();
        return r;
    };
    // One character per dot: 'o' full, '.' empty, '-' hidden. Two left of five reads "oo...".
    auto full = [&]() {
        std::string dots;
        for (engine::Image* dot : view->Dots())
            dots += !dot->gameObject()->activeSelf() ? '-' : dot->sprite() == "hud/resource_full" ? 'o' : '.';
        return dots;
    };
    auto* warning = driver.Find("MinigameHud/Gameplay/Resources/Empty");
    Resource* water = make("Water", 5, 2);
    EXPECT_EQ(Text("MinigameHud/Gameplay/Resources/Name"), "Water");
    EXPECT_EQ(full(), "oo...");
    // From 2 to 1, so the second dot, at index 1, is the one that changes and the first must stay
    // still.
    water->Use(1);
    EXPECT_EQ(full(), "o....");
    EXPECT_TRUE(engine::Tweening::IsTweening(view->Dots()[1]->transform())) << "the dot that changed punches";
    EXPECT_FALSE(engine::Tweening::IsTweening(view->Dots()[0]->transform()));
    water->Use(1);
    EXPECT_TRUE(warning->activeSelf());

    // A maximum of 3 uses three of the five dots already made and hides the other two.
    Resource* sand = make("Sand", 3, 3);
    EXPECT_EQ(full(), "ooo--");
    EXPECT_FALSE(warning->activeSelf());
    sand->Use(3);
    EXPECT_EQ(full(), "...--") << "dots past the maximum stay hidden";
    // Nothing is left, so this use is refused and the count stays at 0.
    sand->Use(1);
    EXPECT_TRUE(engine::Tweening::IsTweening(warning->transform())) << "a refused use punches the warning";
    EXPECT_EQ(view->Dots().size(), 5u) << "dots are reused, never made again";
}

}  // namespace
}  // namespace game
