/*
 * Puts a hat on the player during the first launch's quit callback, then checks that the save
 * lists it and that a second launch dresses the player in it. No script command is involved in the
 * change; it goes straight into the player's definition.
 */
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
};

TEST_F(LookRestartTest, APutOnHatIsSavedAndWornAgainAfterARestart) {
    std::string first;
    AtQuit([&] {
        // Read before SetItem, so that it shows the look the launch started with.
        first = WornItem(kTopHat);
        auto* hat = engine::ContentStore::Instance().LoadAsset<game::CustomizationItem>(kTopHat);
        // This has to happen before the quit save is written, or the list read below would lack
        // the hat.
        game::ItemManager::Instance->PlayerDefinition()->SetItem(hat);
    });
    ASSERT_EQ(Launch("CityZone", "short_stay.txt"), 0);
    EXPECT_EQ(first, "none") << "the player's look wears no hat at first";
    const std::vector<std::string> saved = Saved().PlayerCustomizationData->equippedItems;
    EXPECT_NE(std::find(saved.begin(), saved.end(), "tophat"), saved.end());

    std::string second;
    AtQuit([&] { second = WornItem(kTopHat); });
    ASSERT_EQ(Launch("CityZone", "short_stay.txt"), 0);
    EXPECT_EQ(second, "TopHat");
}

}  // namespace
}  // namespace app
