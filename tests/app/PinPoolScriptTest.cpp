/*
 * Plays a scripted pin pool run from the city door through PlayFromDoor, then checks the score,
 * the return and the saved flags.
 */
#include "DoorVisitFixture.h"

#include <string>

namespace app {
namespace {

using PinPoolScriptTest = apptest::DoorVisitTest;

TEST_F(PinPoolScriptTest, AVisitFromTheCityDoorPlaysARunAndComesBackOutOfTheDoor) {
    const Visit visit = PlayFromDoor("PinPoolDoor", "pin_pool_run.txt", "Player (20.00, 0.00, 5.00)");
    // A negative score stops the test here, with the run's output as the message, before the flags
    // are compared.
    ASSERT_GE(visit.finalScore, 0) << visit.out;
    EXPECT_GE(visit.finalScore, 100) << "at least one swimmer climbed out: " << visit.out;
    ExpectBackOutOfTheDoor(visit);
    std::map<std::string, std::string> flags = SavedFlags();
    EXPECT_EQ(flags["PinPoolPlays"], "1");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_EQ(flags["PinPoolHighScore"], std::to_string(visit.finalScore)) << "the quit save holds the run's score as the best";
}

}  // namespace
}  // namespace app
