/*
 * Launches the city twice in a row: the first launch spends a prepared balance at the shop and the
 * booth, the second checks that the purchases are still there. Saved data is read after a launch
 * has returned, while live flags, shop rows and the worn item are read in quit callbacks, when the
 * game's objects still exist. The callbacks write into locals of the test, and each is registered
 * before the launch it observes.
 */
#include "RestartFixture.h"

#include "core/flags/FlagManager.h"
#include "core/flags/GameFlag.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiDriver.h"
#include "progression/merchant/MerchantItem.h"
#include "progression/merchant/MerchantItemElement.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {

using Flags = apptest::RestartTest::Flags;

/// Purchases at the shipped city's shop and booth, kept over a restart.
class ShopRestartTest : public apptest::RestartTest {
protected:
    // The path finds the live asset and the worn item, while the saved look and the saved
    // ownership are looked up by the id "crown".
    static constexpr const char* kCrown = "customization/items/hats/Crown";

    /// The live values of these flags as the game quits.
    static Flags LiveFlags(const Flags& wanted) {
        // A flag that is missing or has no data is left out of the result, so comparing it with
        // the wanted map fails on that key.
        Flags found;
        for (const auto& entry : wanted) {
            game::GameFlag* flag = game::FlagManager::Instance->Get(entry.first);
            if (flag && flag->GameFlagData()) found[entry.first] = flag->GameFlagData()->value;
        }
        return found;
    }

    /// The saved look's entry ids.
    static std::vector<std::string> SavedLook() { return Saved().PlayerCustomizationData->equippedItems; }
    /// Whether the shop row of the good with this title shows its check mark.
    static bool RowChecked(const std::string& title) {
        // The first row with the title decides. No such row, no Check child and an inactive check
        // mark all give false.
        for (game::MerchantItemElement* row : engine::FindObjectsOfType<game::MerchantItemElement>()) {
            if (!row->Item() || row->Item()->Title() != title) continue;
            engine::Transform* check = row->transform()->Find("Check");
            return check && check->gameObject()->activeSelf();
        }
        return false;
    }
};

TEST_F(ShopRestartTest, GoodsBoughtAtTheShopAndTheBoothAreGrantedWornAndKeptOverARestart) {
    SaveFromAnEarlierStay({{"Coins", "250"}, {"Gems", "35"}});
    // From 250 coins and 35 gems: 250 - 100 = 150 coins, and 35 + 5 - 20 - 20 = 0 gems. The two
    // crowns cost 40 gems together, so the pouch's five are needed to pay for both.
    const Flags bought{{"Coins", "150"},          {"Gems", "0"},           {"CrownUnlocked", "True"},
                       {"totalCoinsSpent", "100"}, {"totalGemsEarned", "5"}, {"totalGemsSpent", "40"}};
    std::string worn;
    AtQuit([&] { worn = WornItem(kCrown); });
    ASSERT_EQ(Launch("CityZone", "shopping_trip.txt"), 0) << "the script expects the balances on the zone's HUD";
    EXPECT_EQ(SavedFlags(bought), bought)
        << "a pouch of five gems for 100 coins, the shop's crown for 20 gems, the booth's crown for 20";
    EXPECT_EQ(worn, "Crown");
    const std::vector<std::string> look = SavedLook();
    EXPECT_NE(std::find(look.begin(), look.end(), "crown"), look.end()) << "the saved look wears it";
    EXPECT_TRUE(SavedOwned("crown"));

    Flags again;
    bool crownChecked = false;
    // Starts as true, the opposite of what is expected, so a callback that did not run would fail
    // the test.
    bool buyShown = true;
    bool crownOwned = false;
    AtQuit([&] {
        again = LiveFlags(bought);
        crownChecked = RowChecked("Royal Crown");
        engine::GameObject* buy = engine::UiDriver().Find("Shop Canvas/MerchantView/Buy");
        buyShown = buy && buy->activeSelf();
        worn = WornItem(kCrown);
        crownOwned = engine::ContentStore::Instance().LoadAsset<game::CustomizationItem>(kCrown)->Owned();
    });
    ASSERT_EQ(Launch("CityZone", "shopping_again.txt"), 0);
    EXPECT_EQ(again, bought);
    EXPECT_TRUE(crownChecked) << "the crown's row shows it owned";
    EXPECT_FALSE(buyShown) << "and an owned good is not offered again";
    EXPECT_EQ(worn, "Crown") << "the saved look is put on again";
    EXPECT_TRUE(crownOwned);
    EXPECT_TRUE(SavedOwned("crown"));
}

}  // namespace
}  // namespace app
