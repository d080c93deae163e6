/*
 * Plays one scripted zombies visit, with the checks left to the shared fixture's
 * PlaysAVisitFromItsDoor.
 */
#include "MinigameVisit.h"

namespace apptest {
namespace {

using ZombiesScriptTest = MinigameVisitTest;

TEST_F(ZombiesScriptTest, AVisitFromTheCityDoorOpensADoorWithTheKeyAndComesBackToTheDoor) {
    PlaysAVisitFromItsDoor("ZombiesDoor", "zombies_run.txt", "Zombies");
}

}  // namespace
}  // namespace apptest
