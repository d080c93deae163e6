/*
 * Buys a hat in one launch of the city and checks in a second launch on the same save that it is
 * still owned and worn. The constructor seeds the coins and registers the quit callback, which
 * collects the worn item ids from the live scene at the end of both launches.
 */
#include "RestartFixture.h"

#include "engine/core/Find.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CustomizationItem.h"
#include "world/character/Player.h"

#include <algorithm>
#include <map>
#include <string>

namespace app {
namespace {

/// The shipped city on a save that holds 300 coins.
class BoothScriptTest : public apptest::RestartTest {
protected:
    BoothScriptTest() {
        SaveFromAnEarlierStay({{"Coins", "300"}});
        AtQuit([this] {
            game::Player* player = engine::FindObjectOfType<game::Player>();
            auto* rig = player ? player->gameObject()->GetComponentInChildren<game::CharacterCustomization>() : nullptr;
            // A missing player or rig gives an empty list, so the worn check fails rather than the
            // callback crashing.
            for (const game::EquippedItem& entry : rig ? rig->EquippedItemsList() : std::vector<game::EquippedItem>{}) {
                if (entry.Item) wornAtQuit.push_back(entry.Item->ID());
            }
        });
    }
    static bool Has(const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    std::vector<std::string> wornAtQuit;
};

TEST_F(BoothScriptTest, AHatBoughtAtTheBoothIsPaidOwnedWornAndSavedOverARestart) {
    ASSERT_EQ(Launch("CityZone", "booth_buy.txt"), 0);
    // The seeded 300 less 250 for the hat leaves 50.
    EXPECT_EQ(SavedFlags()["Coins"], "50");
    EXPECT_TRUE(SavedOwned("tophat"));
    EXPECT_TRUE(Has(Saved().PlayerCustomizationData->equippedItems, "tophat"));
    EXPECT_TRUE(Has(wornAtQuit, "tophat"));
    EXPECT_EQ(SavedFlags()["BoothTipSeen"], "True");

    // The callback only appends; without this, the first launch's entry would satisfy the second
    // check.
    wornAtQuit.clear();
    ASSERT_EQ(Launch("CityZone", "short_stay.txt"), 0);
    EXPECT_TRUE(Has(wornAtQuit, "tophat"));
    EXPECT_TRUE(SavedOwned("tophat"));
    EXPECT_EQ(SavedFlags()["Coins"], "50");
}

}  // namespace
}  // namespace app
