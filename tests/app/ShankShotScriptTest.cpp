/*
 * Sends a scripted player through the shank shot door in the city, lets it play one run and
 * return, then compares what the launch printed with the save and the analytics events it left
 * behind. The score printed by the run is the reference for the saved high score.
 */
#include "RestartFixture.h"

#include "flow/minigame/MinigameManager.h"

#include <string>

namespace app {
namespace {

class ShankShotScriptTest : public apptest::RestartTest {};

TEST_F(ShankShotScriptTest, AVisitFromTheCityDoorPlaysARunAndComesBackOutOfTheDoor) {
    bool inMinigameAtQuit = true;
    AtQuit([&] { inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance); });
    testing::internal::CaptureStdout();
    const int code = Launch("CityZone", "shank_shot_run.txt");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << out;
    const std::string finalScore = FinalScore(out);
    ASSERT_FALSE(finalScore.empty()) << out;
    EXPECT_FALSE(inMinigameAtQuit) << "Done leads back to the city";
    // The search begins at the FinalScore text, so a Player line printed before the run cannot
    // satisfy it.
    EXPECT_NE(out.find("Player (5.00, 0.00, -18.00)\n", out.find("FinalScore")), std::string::npos) << "out of the door it went in by: " << out;
    Flags flags = SavedFlags();
    EXPECT_EQ(flags["ShankShotPlays"], "1");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_EQ(flags["ShankShotHighScore"], finalScore) << "the quit save holds the run's score as the best";
    EXPECT_EQ(RunEvents("shank shot", "start"), 1);
    EXPECT_EQ(RunEvents("shank shot", "complete"), 1);
}

}  // namespace
}  // namespace app
