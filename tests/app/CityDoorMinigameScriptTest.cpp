#include "RestartFixture.h"

#include "flow/minigame/MinigameManager.h"

#include <string>

namespace app {
namespace {

/// A minigame played from its city door by a README script: through the tutorial, a run, the
/// results and Done, out of the door it went in by, and into the door again.
struct DoorVisit {
    std::string door;
    std::string script;
    std::string flagPrefix;
    /// The player at the door's Exit as dump-objects prints it.
    std::string backAtExit;
};

class CityDoorMinigameScriptTest : public apptest::RestartTest, public testing::WithParamInterface<DoorVisit> {};

TEST_P(CityDoorMinigameScriptTest, AVisitFromTheCityDoorPlaysARunAndComesBackOutOfTheDoor) {
    const DoorVisit& visit = GetParam();
    bool inMinigameAtQuit = true;
    bool doorOffered = false;
    AtQuit([&] {
        inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance);
        doorOffered = DoorOffered(visit.door);
    });
    testing::internal::CaptureStdout();
    const int code = Launch("CityZone", visit.script);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << out;
    const std::string finalScore = PrintedFinalScore(out);
    ASSERT_FALSE(finalScore.empty()) << out;
    const size_t at = out.find("FinalScore");
    EXPECT_FALSE(inMinigameAtQuit) << "Done leads back to the city";
    EXPECT_NE(out.find(visit.backAtExit + "\n", at), std::string::npos) << "out of the door it went in by: " << out;
    EXPECT_TRUE(doorOffered) << "standing in the door again, the action button goes in";
    Flags flags = SavedFlags();
    EXPECT_EQ(flags[visit.flagPrefix + "Plays"], "1");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_EQ(flags[visit.flagPrefix + "HighScore"], finalScore) << "the quit save holds the run's score as the best";
}

INSTANTIATE_TEST_SUITE_P(Doors, CityDoorMinigameScriptTest,
                         testing::Values(DoorVisit{"TpSwishDoor", "tp_swish_run.txt", "TpSwish", "Player (15.00, 0.00, 18.00)"}),
                         [](const testing::TestParamInfo<DoorVisit>& info) { return info.param.flagPrefix; });

}  // namespace
}  // namespace app
