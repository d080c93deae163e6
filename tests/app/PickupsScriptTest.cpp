/*
 * Takes one sock in a scripted walk, then launches again on the same data directory, comparing the
 * objects in the scene and the saved records each time. Both launches must end with the same pair
 * of maps.
 */
#include "RestartFixture.h"

#include "engine/core/Find.h"
#include "world/pickups/PersistentPickup.h"

#include <map>
#include <string>

namespace app {
namespace {

using Shown = std::map<std::string, bool>;

class PickupsScriptTest : public apptest::RestartTest {
protected:
    PickupsScriptTest() {
        // Which of the city's pickups are about as the game quits, by name.
        AtQuit([this] {
            // The callback runs at the quit of both launches, so entries from the first must not
            // stand in for the second.
            shownAtQuit.clear();
            // The search includes inactive objects, so a taken sock is listed as false instead of
            // missing from the map.
            for (game::PersistentPickup* pickup : engine::FindObjectsOfType<game::PersistentPickup>(true)) {
                shownAtQuit[pickup->gameObject()->name()] = pickup->gameObject()->activeInHierarchy();
            }
        });
    }
    static Shown SavedCollected() {
        Shown collected;
        for (const auto& record : Saved().PickupDatas) collected[record->Name] = record->Collected;
        return collected;
    }

    Shown shownAtQuit;
};

TEST_F(PickupsScriptTest, ASockTakenInTheCityIsStillGoneAfterARestart) {
    ASSERT_EQ(Launch("CityZone", "sock_walk.txt"), 0);
    EXPECT_EQ(shownAtQuit, (Shown{{"Odd Sock", true}, {"Spotted Sock", true}, {"Striped Sock", false}}));
    const Shown taken{{"Odd Sock", false}, {"Spotted Sock", false}, {"Striped Sock", true}};
    EXPECT_EQ(SavedCollected(), taken);

    ASSERT_EQ(Launch("Sandbox", "socks_again.txt"), 0);
    EXPECT_EQ(shownAtQuit, (Shown{{"Odd Sock", true}, {"Spotted Sock", true}, {"Striped Sock", false}}))
        << "the city's load bound the saved records";
    EXPECT_EQ(SavedCollected(), taken) << "and appended none";
}

}  // namespace
}  // namespace app
