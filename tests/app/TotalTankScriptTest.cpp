/*
 * Plays one tank run from the city door through the shared door-visit fixture, then checks that
 * its score and its downed target reached the save.
 */
#include "DoorVisitFixture.h"

#include <string>

namespace app {
namespace {

using TotalTankScriptTest = apptest::DoorVisitTest;

TEST_F(TotalTankScriptTest, AVisitFromTheCityDoorPlaysARunAndComesBackOutOfTheDoor) {
    const Visit visit = PlayFromDoor("TotalTankDoor", "total_tank_run.txt", "Player (20.00, 0.00, 10.00)");
    // A negative score ends the test here and prints the output, before the score is compared with
    // anything.
    ASSERT_GE(visit.finalScore, 0) << visit.out;
    EXPECT_GE(visit.finalScore, 350) << "a target (100) and the jeep (250): " << visit.out;
    ExpectBackOutOfTheDoor(visit);
    std::map<std::string, std::string> flags = SavedFlags();
    EXPECT_EQ(flags["TotalTankPlays"], "1");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_EQ(flags["TotalTankTargetTerror"], "1") << "the target ahead went down";
    EXPECT_EQ(flags["TotalTankHighScore"], std::to_string(visit.finalScore)) << "the quit save holds the run's score as the best";
}

}  // namespace
}  // namespace app
