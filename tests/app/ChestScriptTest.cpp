/*
 * Opens a chest in one launch and checks in a later one that it is still open and pays nothing
 * more. The two tests differ in where the second launch starts, which decides whether the chest or
 * the save comes first. The quit callback samples the chest at the end of each launch.
 */
#include "RestartFixture.h"

#include "engine/core/Find.h"
#include "world/interaction/InteractionManager.h"
#include "world/openables/Chest.h"

#include <map>
#include <string>

namespace app {
namespace {

class ChestScriptTest : public apptest::RestartTest {
protected:
    ChestScriptTest() {
        // Both fields are assigned anew on every run, so nothing carries over from the launch
        // before.
        AtQuit([this] {
            game::Chest* chest = engine::FindObjectOfType<game::Chest>();
            openAtQuit = chest && chest->IsOpen();
            game::InteractionManager* manager = game::InteractionManager::Instance.Get();
            offeredAtQuit = chest && manager && manager->Current() == chest;
        });
    }
    bool openAtQuit = false;
    bool offeredAtQuit = false;
};

TEST_F(ChestScriptTest, TheTestZoneChestPaysItsCoinsOnceAndStaysOpenAfterARestart) {
    ASSERT_EQ(Launch("TestZone", "chest_open.txt"), 0);
    EXPECT_TRUE(openAtQuit);
    EXPECT_FALSE(offeredAtQuit) << "the payout withdraws it from the button";
    EXPECT_EQ(SavedFlags()["Coins"], "10");
    EXPECT_EQ(SavedFlags()["TestZoneChestOpened"], "True");

    // Starting in another scene means the save is already bound when the script enters the chest's
    // zone.
    ASSERT_EQ(Launch("Sandbox", "chest_again.txt"), 0);
    EXPECT_TRUE(openAtQuit) << "the opened flag opens it as the zone loads after the save is bound";
    EXPECT_FALSE(offeredAtQuit) << "an open chest is not offered";
    // A second payout would make this 20.
    EXPECT_EQ(SavedFlags()["Coins"], "10");
}

TEST_F(ChestScriptTest, AChestOpenedInAnEarlierLaunchIsOpenWhenTheGameStartsInItsZone) {
    ASSERT_EQ(Launch("TestZone", "chest_open.txt"), 0);
    ASSERT_EQ(SavedFlags()["Coins"], "10");

    // The chest starts before the save is bound in such a launch; the bind opens it.
    ASSERT_EQ(Launch("TestZone", "chest_look.txt"), 0);
    EXPECT_TRUE(openAtQuit);
    EXPECT_FALSE(offeredAtQuit) << "an open chest is not offered";
    EXPECT_EQ(SavedFlags()["Coins"], "10");
}

}  // namespace
}  // namespace app
