/*
 * Ends runs at chosen scores and checks the final score, tier bars and coins that the results show
 * and pay. A score is added and the game-over flag set, then enough time is stepped for the
 * count-up to finish. Coins pile up from run to run, so they are compared as differences.
 */
#include "MinigameFixture.h"

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/ui/widgets/ProgressBar.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class MinigameResultsTest : public flowtest::MinigameTest {
protected:
    // The slider's value is in score points and not a fraction, so the bar of the third tier runs
    // from 60 to 100.
    float Bar(int tier) {
        auto* bar = driver.Find("MinigameHud/Results/Tier" + std::to_string(tier))->GetComponent<ProgressBar>();
        return bar->Slider()->value();
    }
    /// A run whose total is the score, through to the end of its count-up.
    void RunScoring(int score) {
        // Adds to what the run already has, so calling it with 0 ends the run at its present
        // total.
        Manager().AddScore(score);
        // Ends the run on a following step instead of waiting out its 10 s.
        Manager().Gameover = true;
        StepSeconds(8.0);
    }
};

struct TallyCase {
    int score;
    int coins;  // the run's 1, and 5, 10, 20 for the tiers reached
    // A bar not yet reached rests at the tier before it, and a full one stops at its own tier. A
    // score of 60 gives 30, 60, 60 and pays 1 + 5 + 10 = 16.
    float bars[3];
};

TEST_F(MinigameResultsTest, TheCountUpFillsTheTierBarsInTurnAndPaysEveryTierReachedOncePerRun) {
    // Tiers 30, 60, 100: a tier pays when the score reaches it; the next bar moves only past it.
    const std::vector<TallyCase> cases = {
        {29, 1, {29, 30, 60}},
        {30, 6, {30, 30, 60}},
        {60, 16, {30, 60, 60}},
        {150, 36, {30, 60, 100}},
        {60, 16, {30, 60, 60}},  // a replay pays again
    };
    Open();
    PlayThroughIntro();
    for (const TallyCase& c : cases) {
        const int before = CoinsEarned();
        RunScoring(c.score);
        EXPECT_EQ(Text("MinigameHud/Results/FinalScore"), std::to_string(c.score));
        EXPECT_EQ(CoinsEarned() - before, c.coins) << c.score;
        for (int tier = 1; tier <= 3; ++tier) EXPECT_FLOAT_EQ(Bar(tier), c.bars[tier - 1]) << c.score << " bar " << tier;
        EXPECT_EQ(Text("MinigameHud/Results/Target3"), "100");
        Manager().ReplayGame();
        // The replay goes through the 4.5 s intro, so gameplay is back before the next case
        // scores.
        StepSeconds(4.6);
    }
}

TEST_F(MinigameResultsTest, TheFinalScoreIsCountedWithItsThousandsGrouped) {
    Open();
    PlayThroughIntro();
    Manager().AddScore(1500);
    StepSeconds(0.6);
    EXPECT_EQ(Text("MinigameHud/Gameplay/Score"), "1,500");
    RunScoring(0);
    EXPECT_EQ(Text("MinigameHud/Results/FinalScore"), "1,500");
}

TEST_F(MinigameResultsTest, AMinigameWithoutTiersShowsItsScorePaysNothingAndDoneStillLeaves) {
    Build();
    // Changed between Build and Begin, so the run has no tiers from its start.
    testsupport::SetFields(*Asset<SceneInfo>("scenes/TapChallenge"), {{"RewardTargets", nullptr}});
    Begin();
    PlayThroughIntro();
    RunScoring(80);
    EXPECT_EQ(Text("MinigameHud/Results/FinalScore"), "80");
    // Without tiers even the single coin a run otherwise pays is left out.
    EXPECT_EQ(CoinsEarned(), 0);
    ASSERT_TRUE(driver.PressText("Done"));
    EXPECT_TRUE(SceneTransitionManager::Instance->Loading());
}

}  // namespace
}  // namespace game
