/*
 * Plays one minigame visit by handing its city door, script and flag prefix to the shared visit
 * check.
 */
#include "MinigameVisit.h"

namespace apptest {
namespace {

using BalloonAssaultScriptTest = MinigameVisitTest;

TEST_F(BalloonAssaultScriptTest, AVisitFromTheCityDoorTiesABalloonOnAndComesBackToTheDoor) {
    PlaysAVisitFromItsDoor("BalloonAssaultDoor", "balloon_assault_run.txt", "BalloonAssault");
}

}  // namespace
}  // namespace apptest
