/*
 * Launches the game on short scripts and judges the frame it quits on: whether named UI objects
 * were drawn, where their boxes lie and what colours the pixels there have. A test first registers
 * the paths to look at, or a callback that measures live objects, then launches, then reads what
 * was gathered; registering after the launch would be too late. The waits in a script therefore
 * choose the very moment that is examined.
 */
#include "SightFixture.h"

#include "engine/core/Find.h"
#include "engine/ui/Text.h"
#include "progression/quest_views/QuestCard.h"
#include "progression/quest_views/QuestObjectiveElement.h"

#include <fstream>
#include <set>

namespace app {
namespace {

using apptest::Contrast;
using apptest::ScreenBox;
using testsupport::Near;

/// The screens of the shipped game as a player sees them, drawn as each launch quits.
class ScreensSeenTest : public apptest::SightTest {
protected:
    /// A script of the test's own, as a file the launch can run.
    std::string Script(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of its statement, so the text is fully
        // on disk before the path is handed to a launch.
        const std::filesystem::path file = data.Path() / name;
        std::ofstream(file) << text;
        return file.string();
    }
    /// The fixture minigame from the city: its tutorial, a run of 10 s without a tap, the results.
    int RunWithoutScoring(const std::string& more) {
        // The extra commands are spliced in 5 s after Play! is pressed and directly before quit.
        // They must end with a newline of their own, or quit would run into the last of them.
        return Launch("CityZone",
                      Script("run.txt", "frames 2\nload TapChallenge\nwait 4\npress-text Play!\nwait 5\n" + more + "quit\n"),
                      testsupport::FixtureContent("minigame").string());
    }
};

TEST_F(ScreensSeenTest, AtScoreZeroTheResultsBarsDrawEmpty) {
    const std::vector<std::string> bars = {"MinigameHud/Results/Tier1", "MinigameHud/Results/Tier2",
                                           "MinigameHud/Results/Tier3", "MinigameHud/Results/Challenges/Bar"};
    LookAtQuit(bars);
    // With the 5 s of the shared script, 19 s have passed since Play! when the view is checked,
    // well after a run ends, and 24 s when the score is read.
    ASSERT_EQ(RunWithoutScoring("wait 14\nexpect-view MinigameComplete\nwait 5\nexpect-text MinigameHud/Results/FinalScore 0\n"), 0);
    const engine::Color fill = engine::Color::FromRgb(64, 192, 64);
    const engine::Color complete = engine::Color::FromRgb(255, 208, 64);
    for (const std::string& bar : bars) {
        SCOPED_TRACE(bar);
        // Asserted first, because the pixel below is taken from this bar's box, and the two
        // colours would also be absent at an unrelated spot.
        ASSERT_TRUE(seen.Drawn(bar));
        // Near the bar's left end, clear of its label: a bar with nothing in it shows no fill.
        const glm::ivec4 pixel = seen.At(seen.boxes[bar].At(0.1f, 0.5f));
        EXPECT_FALSE(Near(pixel, fill, 12));
        EXPECT_FALSE(Near(pixel, complete, 12));
    }
}

// The quit comes 16.7 s after Play! (5 + 10 + 1.7). With time up at about 14 s the fade runs from
// 15 s to 16 s and stays black until 17 s, so the frame falls inside the black second. A change to
// any of these waits moves it.
TEST_F(ScreensSeenTest, AtTheEndOfARunTheFadeCoversTheTimerAndEverythingElse) {
    const std::string timer = "UI MANAGER/Canvas/GameTimerView/TimeRemaining";
    LookAtQuit({timer});
    // Time is up 10 s into the run (some 14 s after Play!); a second later the screen fades to
    // black over a second, and stays so for a second more.
    ASSERT_EQ(RunWithoutScoring("wait 10\nexpect-view MinigameGameplay\nwait 1.7\n"), 0);
    // A dark box says nothing about the fade unless the timer was there to be covered.
    ASSERT_TRUE(seen.Drawn(timer)) << "the run's timer is still up behind the fade";
    const ScreenBox box = seen.boxes[timer];
    // Holds the largest red, green or blue value found in the box, so one bright pixel of any hue
    // is enough to fail: (10, 200, 5) gives 200 against a limit of 24.
    int brightest = 0;
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y) {
        for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
            const glm::ivec4 p = seen.At({x, y});
            brightest = std::max({brightest, p.r, p.g, p.b});
        }
    }
    EXPECT_LT(brightest, 24) << "the timer's digits show through the fade";
    // A second sample at the centre of the frame shows that the dark is not confined to the
    // timer's box.
    EXPECT_LT(seen.At({static_cast<int>(seen.frame.width()) / 2, static_cast<int>(seen.frame.height()) / 2}).r, 24);
}

TEST_F(ScreensSeenTest, ARunShowsNoneOfTheZonesHudOnlyThePlayersControls) {
    const std::vector<std::string> zone = {"UI MANAGER/Canvas/ZoneHud/Coins", "UI MANAGER/Canvas/ZoneHud/Gems",
                                           "UI MANAGER/Canvas/ZoneHud/QuestLogButton",
                                           "UI MANAGER/Canvas/ZoneHud/SettingsButton"};
    // The controls and the pause button are watched in the same frame as the zone's parts. They
    // must be drawn, so a blank screen cannot pass for a HUD that was hidden.
    std::vector<std::string> paths = zone;
    paths.push_back("UI MANAGER/Canvas/PlayerControls/Controls/Stick");
    paths.push_back("UI MANAGER/Canvas/PlayerControls/Controls/Action");
    paths.push_back("MinigameHud/Gameplay/PauseButton");
    LookAtQuit(paths);
    ASSERT_EQ(Launch("HideAndSeek", Script("run.txt", "wait 1\npress-text Play!\nwait 5.5\nexpect-view MinigameGameplay\nquit\n")), 0);
    for (const std::string& path : zone) EXPECT_FALSE(seen.Drawn(path)) << path;
    EXPECT_TRUE(seen.Drawn("UI MANAGER/Canvas/PlayerControls/Controls/Stick"));
    EXPECT_TRUE(seen.Drawn("UI MANAGER/Canvas/PlayerControls/Controls/Action"));
    // The pause button's corner, where the zone's coin box used to be drawn over it.
    ASSERT_TRUE(seen.Drawn("MinigameHud/Gameplay/PauseButton"));
    // The fractions count from the lower left of the box, so this is a point near the button's
    // upper left corner.
    EXPECT_TRUE(Near(seen.At(seen.boxes["MinigameHud/Gameplay/PauseButton"].At(0.15f, 0.85f)),
                     engine::Color::FromRgb(80, 90, 112), 8));
}

TEST_F(ScreensSeenTest, TheShopsRowsReadWhetherChosenOrNot) {
    const std::string goods = "Shop Canvas/MerchantView/Goods";
    std::vector<std::pair<ScreenBox, ScreenBox>> rows;  // a row and its label
    // The rows are found by walking the children of the list, so the callback measures them while
    // the scene still exists. Only the copied boxes are used after the launch, and the vector has
    // to outlive it because it is captured by reference.
    LookAtQuit({goods}, [&] {
        engine::UiDriver driver;
        for (engine::Transform* row : driver.Find(goods)->transform()->Children()) {
            // Inactive children would be counted among the goods and upset the count of five
            // below.
            if (!row->gameObject()->activeInHierarchy()) continue;
            std::array<glm::vec2, 4> r, l;
            engine::RectTransformUtility::ScreenCorners(row->gameObject()->GetComponent<engine::RectTransform>(), r);
            engine::RectTransformUtility::ScreenCorners(row->Find("Label")->gameObject()->GetComponent<engine::RectTransform>(), l);
            // Corners 0 and 2 lie diagonally opposite, lower left and upper right, which is enough
            // to describe an upright box.
            rows.push_back({{r[0], r[2]}, {l[0], l[2]}});
        }
    });
    ASSERT_EQ(Launch("CityZone", Script("shop.txt", "wait 0.5\nstick -1 0.05 1.9\nwait 0.3\naction\nwait 4\n"
                                                     "press \"UI MANAGER/Canvas/DialogView/Dialog/Continue\"\nwait 1\n"
                                                     "expect-view MerchantView\nquit\n")),
              0);
    // Without the exact count the loop below would pass on an empty list, having checked nothing.
    ASSERT_EQ(rows.size(), 5u) << "the first good chosen, four more not";
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [row, label] = rows[i];
        // The row's own colour at its lower edge, and the label's letters that stand out most.
        const glm::ivec4 ground = seen.At(row.At(0.5f, 0.08f));
        // Keeps the highest contrast of any pixel in the label's box. The pixels between the
        // letters have the row's own colour and score low, so an average would say little about
        // the letters.
        double best = 1.0;
        for (int y = static_cast<int>(label.min.y); y < static_cast<int>(label.max.y); ++y) {
            for (int x = static_cast<int>(label.min.x); x < static_cast<int>(label.max.x); ++x) best = std::max(best, Contrast(seen.At({x, y}), ground));
        }
        EXPECT_GE(best, 4.5) << "the name of a good stands out from its row";
    }
}

TEST_F(ScreensSeenTest, TheTriviaAnswersLeaveTheQuestionUncovered) {
    const std::string line = "UI MANAGER/Canvas/DialogView/Dialog/Line";
    // The question goes in first, so that index i in the loop below is the answer named Choice
    // followed by i.
    std::vector<std::string> paths = {line};
    for (int i = 1; i <= 4; ++i) paths.push_back("UI MANAGER/Canvas/DialogView/Dialog/Choices/Choice" + std::to_string(i));
    LookAtQuit(paths);
    ASSERT_EQ(Launch("CityZone", Script("quiz.txt", "wait 0.5\nwalk-to \"City Trivia/Trivia Corner/Quiz Stand\" 12\nwait 0.5\n"
                                                     "action\nwait 3\npress \"UI MANAGER/Canvas/DialogView/Dialog/Continue\"\n"
                                                     "wait 4\nexpect-view DialogView\nquit\n")),
              0);
    ASSERT_TRUE(seen.Drawn(line));
    for (size_t i = 1; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        ASSERT_TRUE(seen.Drawn(paths[i])) << "four answers to pick from";
        // Boxes are compared rather than pixels, so an overlap counts even where neither object
        // paints anything that could be told apart.
        EXPECT_FALSE(seen.boxes[paths[i]].Overlaps(seen.boxes[line]));
    }
}

TEST_F(ScreensSeenTest, TheQuestLogOpensOnItsDailyTabHighlighted) {
    const std::vector<std::string> tabs = {"UI MANAGER/Canvas/QuestLog/Tabs/DailyTab", "UI MANAGER/Canvas/QuestLog/Tabs/WorldTab"};
    LookAtQuit(tabs);
    ASSERT_EQ(Launch("CityZone", Script("log.txt", "wait 0.5\npress \"UI MANAGER/Canvas/ZoneHud/QuestLogButton\"\nwait 1\n"
                                                    "expect-view QuestDaily\nquit\n")),
              0);
    ASSERT_TRUE(seen.Drawn(tabs[0]) && seen.Drawn(tabs[1]));
    // A corner of each tab, clear of its label.
    EXPECT_TRUE(Near(seen.At(seen.boxes[tabs[0]].At(0.05f, 0.1f)), engine::Color::FromRgb(255, 210, 74), 8));
    // The other tab has to be plain white, so a highlight applied to both tabs would fail here.
    EXPECT_TRUE(Near(seen.At(seen.boxes[tabs[1]].At(0.05f, 0.1f)), engine::Color::White(), 8));
}

TEST_F(ScreensSeenTest, AQuestCardStaysClearOfTheViewHoldsItsRowsAndSaysWhatEachStepAsks) {
    // These three are filled by the callback at quit. A further visible card would replace the box
    // but add its rows to the two lists, where the comparison of the texts would meet them.
    ScreenBox card;
    std::vector<ScreenBox> parts;  // every row's box and label
    std::vector<std::string> texts;
    LookAtQuit({}, [&] {
        for (game::QuestCard* shown : engine::FindObjectsOfType<game::QuestCard>()) {
            // A card may still exist after it has faded out. The effective alpha tells such a card
            // from one the player can see.
            if (engine::CanvasGroup::EffectiveAlpha(shown->gameObject()) <= 0.0f) continue;
            std::array<glm::vec2, 4> c;
            engine::RectTransformUtility::ScreenCorners(shown->gameObject()->GetComponent<engine::RectTransform>(), c);
            card = {c[0], c[2]};
            for (game::QuestObjectiveElement* row : shown->gameObject()->GetComponentsInChildren<game::QuestObjectiveElement>()) {
                for (const char* part : {"Status", "Label"}) {
                    engine::RectTransformUtility::ScreenCorners(row->transform()->Find(part)->gameObject()->GetComponent<engine::RectTransform>(), c);
                    parts.push_back({c[0], c[2]});
                }
                texts.push_back(row->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>()->text());
            }
        }
    });
    // A fresh city: the first sock moves the sock hunt on, and its card comes in again.
    ASSERT_EQ(Launch("CityZone", Script("sock.txt", "wait 0.5\nstick 1 0 1.2\nwait 2.5\nexpect-quest SockHunt 1\nquit\n")), 0);
    ASSERT_GT(card.max.x, card.min.x) << "a card is shown";
    const float width = static_cast<float>(engine::Screen::width), height = static_cast<float>(engine::Screen::height);
    EXPECT_GT(card.min.x, width * 0.6f) << "at the right edge";
    EXPECT_LE(card.max.x, width);
    // Screen y grows upwards, so min.y is the card's lower edge and the whole card has to lie
    // above the middle.
    EXPECT_GT(card.min.y, height * 0.5f) << "in the upper half, clear of the middle of the view";
    // The limit is a share of the screen: at a height of 1080 the card must stay under 162 pixels.
    EXPECT_LT((card.max.y - card.min.y) / height, 0.15f);
    for (const ScreenBox& part : parts) {
        // One pixel of slack on either side leaves room for rounding in the corner positions.
        EXPECT_GE(part.min.x, card.min.x - 1.0f) << "inside the card";
        EXPECT_LE(part.max.x, card.max.x + 1.0f) << "inside the card";
    }
    // The order is that of the rows in the card: the first step, then the next one with its count
    // at 1 of 3 after the single sock the script walks to.
    EXPECT_EQ(texts, (std::vector<std::string>{"Find a sock", "Find the other two socks (1/3)"}));
}

}  // namespace
}  // namespace app
