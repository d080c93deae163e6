#include "RestartFixture.h"

#include "core/flags/GameFlagData.h"
#include "engine/core/Find.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CustomizationItem.h"
#include "world/character/Player.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace app {
namespace {

/// The shipped city on a save that holds 300 coins.
class BoothScriptTest : public apptest::RestartTest {
protected:
    BoothScriptTest() {
        game::GameData data(1);
        auto coins = std::make_shared<game::GameFlagData>();
        coins->name = "Coins";
        coins->value = "300";
        data.GameFlagDatas.Add(coins);
        engine::Preferences::SetString(game::GamePersistence::kGameDataKey, engine::ToJson(data));
        engine::Preferences::Save();
        AtQuit([this] {
            game::Player* player = engine::FindObjectOfType<game::Player>();
            auto* rig = player ? player->gameObject()->GetComponentInChildren<game::CharacterCustomization>() : nullptr;
            for (const game::EquippedItem& entry : rig ? rig->EquippedItemsList() : std::vector<game::EquippedItem>{}) {
                if (entry.Item) wornAtQuit.push_back(entry.Item->ID());
            }
        });
    }
    static std::string SavedFlag(const std::string& name) {
        for (const auto& record : Saved().GameFlagDatas) {
            if (record->name == name) return record->value;
        }
        return "";
    }
    static bool Owned(const std::string& id) {
        for (const auto& record : Saved().CustomizationObjectDatas) {
            if (record->Id == id) return record->Owned;
        }
        return false;
    }
    static bool Has(const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    std::vector<std::string> wornAtQuit;
};

TEST_F(BoothScriptTest, AHatBoughtAtTheBoothIsPaidOwnedWornAndSavedOverARestart) {
    ASSERT_EQ(Launch("CityZone", "booth_buy.txt"), 0);
    EXPECT_EQ(SavedFlag("Coins"), "50");
    EXPECT_TRUE(Owned("tophat"));
    EXPECT_TRUE(Has(Saved().PlayerCustomizationData->equippedItems, "tophat"));
    EXPECT_TRUE(Has(wornAtQuit, "tophat"));
    EXPECT_EQ(SavedFlag("BoothTipSeen"), "True");

    wornAtQuit.clear();
    ASSERT_EQ(Launch("CityZone", "short_stay.txt"), 0);
    EXPECT_TRUE(Has(wornAtQuit, "tophat"));
    EXPECT_TRUE(Owned("tophat"));
    EXPECT_EQ(SavedFlag("Coins"), "50");
}

}  // namespace
}  // namespace app
