#include "RestartFixture.h"

#include "core/flags/FlagManager.h"
#include "core/flags/GameFlag.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiDriver.h"
#include "progression/merchant/MerchantItem.h"
#include "progression/merchant/MerchantItemElement.h"

#include <map>
#include <memory>
#include <string>

namespace app {
namespace {

using Flags = apptest::RestartTest::Flags;

/// Purchases in the shipped city, kept over a restart.
class ShopRestartTest : public apptest::RestartTest {
protected:
    /// The saved values of these flags.
    static Flags SavedFlags(const Flags& wanted) {
        Flags found;
        for (const auto& record : Saved().GameFlagDatas) {
            if (wanted.count(record->name)) found[record->name] = record->value;
        }
        return found;
    }

    /// The live values of these flags as the game quits.
    static Flags LiveFlags(const Flags& wanted) {
        Flags found;
        for (const auto& entry : wanted) {
            game::GameFlag* flag = game::FlagManager::Instance->Get(entry.first);
            if (flag && flag->GameFlagData()) found[entry.first] = flag->GameFlagData()->value;
        }
        return found;
    }

    /// Whether the shop row of the good with this title shows its check mark.
    static bool RowChecked(const std::string& title) {
        for (game::MerchantItemElement* row : engine::FindObjectsOfType<game::MerchantItemElement>()) {
            if (!row->Item() || row->Item()->Title() != title) continue;
            engine::Transform* check = row->transform()->Find("Check");
            return check && check->gameObject()->activeSelf();
        }
        return false;
    }
};

TEST_F(ShopRestartTest, GoodsBoughtWithCoinsAndGemsAreGrantedAndKeptOverARestart) {
    SaveFromAnEarlierStay({{"Coins", "250"}, {"Gems", "15"}});
    const Flags bought{{"Coins", "150"},          {"Gems", "0"},           {"CrownUnlocked", "True"},
                       {"totalCoinsSpent", "100"}, {"totalGemsEarned", "5"}, {"totalGemsSpent", "20"}};
    ASSERT_EQ(Launch("CityZone", "shop_buy.txt"), 0) << "the script expects the balances on the zone's HUD";
    EXPECT_EQ(SavedFlags(bought), bought) << "a pouch of five gems for 100 coins, then the crown for 20 gems";

    Flags again;
    bool crownChecked = false;
    bool buyShown = true;
    AtQuit([&] {
        again = LiveFlags(bought);
        crownChecked = RowChecked("Royal Crown");
        engine::GameObject* buy = engine::UiDriver().Find("Shop Canvas/MerchantView/Buy");
        buyShown = buy && buy->activeSelf();
    });
    ASSERT_EQ(Launch("CityZone", "shop_again.txt"), 0);
    EXPECT_EQ(again, bought);
    EXPECT_TRUE(crownChecked) << "the crown's row shows it owned";
    EXPECT_FALSE(buyShown) << "and an owned good is not offered again";
}

}  // namespace
}  // namespace app
