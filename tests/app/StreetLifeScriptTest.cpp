/*
 * Plays the test zone's race and the city's traffic from scripts and checks the state of their
 * live objects as the game quits. A test first registers a quit callback that copies this state
 * into a fixture member, then launches, then compares the copy, because the objects belong to the
 * running game. The starting values of the copies are mostly ones that the tests would reject.
 */
#include "RestartFixture.h"

#include "core/game/PlayerTag.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "world/race/CheckPoint.h"
#include "world/race/CheckPointController.h"
#include "world/traffic/CarController.h"

#include <string>
#include <vector>

namespace app {
namespace {

/// The test zone's race and the city's cars as a player meets them, through the scripts.
class StreetLifeScriptTest : public apptest::RestartTest {
protected:
    struct Race {
        bool switchedOn = false;
        bool started = false;
        int next = -1;
        int passed = 0;
    };
    struct Traffic {
        bool carAPaused = false;
        float carAX = 0.0f;
        glm::vec3 player{0.0f};
    };

    void LookAtTheRace() {
        AtQuit([this] {
            auto* controller = engine::FindObjectOfType<game::CheckPointController>(true);
            // A failed assertion leaves just this callback. The race copy then keeps its starting
            // values, which fail the test's expectations as well.
            ASSERT_NE(controller, nullptr);
            race.switchedOn = controller->gameObject()->activeSelf();
            race.started = controller->Started();
            race.next = controller->CurrentIndex();
            // Adds one for a ring that is both crossed and complete, so four passed rings give 4.
            for (const auto& ring : controller->CheckPoints()) race.passed += ring->Crossed() && ring->Complete();
        });
    }
    void LookAtTheTraffic() {
        AtQuit([this] {
            for (game::CarController* car : engine::FindObjectsOfType<game::CarController>()) {
                if (car->gameObject()->name() != "Car A") continue;
                traffic.carAPaused = car->Paused();
                traffic.carAX = car->transform()->position().x;
            }
            traffic.player = engine::FindWithTag(game::kPlayerTag)->transform()->position();
        });
    }

    Race race;
    Traffic traffic;
};

TEST_F(StreetLifeScriptTest, TheTestZoneRaceIsWonByRunningThroughItsRingsInOrder) {
    LookAtTheRace();
    ASSERT_EQ(Launch("TestZone", "race_win.txt"), 0);
    EXPECT_TRUE(race.switchedOn) << "the finish has not switched it off yet";
    EXPECT_TRUE(race.started);
    EXPECT_EQ(race.next, 4);
    EXPECT_EQ(race.passed, 4);
}

TEST_F(StreetLifeScriptTest, ACityCarStopsInFrontOfTheStandingPlayerAndDrivesOnWhenItLeaves) {
    // Registered once for both launches: the second one overwrites the same traffic copy.
    LookAtTheTraffic();
    ASSERT_EQ(Launch("CityZone", "car_stop.txt"), 0);
    EXPECT_NEAR(traffic.player.z, -16.0f, 1.0f) << "the player stands on the road";
    EXPECT_TRUE(traffic.carAPaused);
    // The car drives towards larger x, so stopping short means an x more than 2 below the
    // player's.
    EXPECT_LT(traffic.carAX, traffic.player.x - 2.0f) << "it stopped short of the player";
    // Kept aside before the next launch replaces the copy; the car must then be found more than 3
    // further along.
    float stoppedAt = traffic.carAX;

    ASSERT_EQ(Launch("CityZone", "car_drive_on.txt"), 0);
    EXPECT_FALSE(traffic.carAPaused);
    EXPECT_GT(traffic.carAX, stoppedAt + 3.0f);
}

}  // namespace
}  // namespace app
