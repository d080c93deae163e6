#include "RestartFixture.h"

#include "engine/content/ContentStore.h"
#include "engine/core/Find.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/ItemManager.h"
#include "world/character/Player.h"

#include <string>

namespace app {
namespace {

class LookRestartTest : public apptest::RestartTest {
protected:
    static constexpr const char* kTopHat = "customization/items/hats/TopHat";

    /// What the player's rig wears in its hat slot as the game quits, or "none".
    static std::string WornHat() {
        auto* player = engine::FindObjectOfType<game::Player>();
        auto* rig = player ? player->gameObject()->GetComponentInChildren<game::CharacterCustomization>(true) : nullptr;
        auto* hat = engine::ContentStore::Instance().LoadAsset<game::CustomizationItem>(kTopHat)->SlotType();
        game::EquippedItem* entry = rig ? rig->Item(hat) : nullptr;
        return entry && entry->Item.Get() && entry->Transform.Get() ? entry->Item->name() : "none";
    }
};

TEST_F(LookRestartTest, APutOnHatIsSavedAndWornAgainAfterARestart) {
    std::string first;
    AtQuit([&] {
        first = WornHat();
        auto* hat = engine::ContentStore::Instance().LoadAsset<game::CustomizationItem>(kTopHat);
        game::ItemManager::Instance->PlayerDefinition()->SetItem(hat);
    });
    ASSERT_EQ(Launch("CityZone", "short_stay.txt"), 0);
    EXPECT_EQ(first, "none") << "the player's look wears no hat at first";
    const std::vector<std::string> saved = Saved().PlayerCustomizationData->equippedItems;
    EXPECT_NE(std::find(saved.begin(), saved.end(), "tophat"), saved.end());

    std::string second;
    AtQuit([&] { second = WornHat(); });
    ASSERT_EQ(Launch("CityZone", "short_stay.txt"), 0);
    EXPECT_EQ(second, "TopHat");
}

}  // namespace
}  // namespace app
