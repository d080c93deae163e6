/*
 * Drives the character menu from a script and checks the outcome twice: in the live scene through
 * the quit callback, and in the save afterwards. The callback goes from the menu to the customized
 * rig, then up to its movement component and across to the option held in the shirt colour slot.
 */
#include "RestartFixture.h"

#include "engine/content/ContentStore.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "progression/customization/CharacterSelect.h"
#include "progression/customization/CustomizationOption.h"

#include <algorithm>
#include <string>

namespace app {
namespace {

class CharacterSelectScriptTest : public apptest::RestartTest {};

TEST_F(CharacterSelectScriptTest, WalkingOntoTheSandboxSpotOpensTheMenuAndAChosenColourIsSaved) {
    // Both flags start at the failing value, so an early return from the callback cannot pass as a
    // closed menu and a released player.
    bool menuShown = true;
    bool held = true;
    std::string shirt;
    AtQuit([&] {
        auto* select = engine::FindObjectOfType<game::CharacterSelect>();
        if (!select) return;
        menuShown = select->CustomizationMenu()->activeSelf();
        game::CharacterCustomization* rig = select->Customization();
        if (!rig) return;
        auto* mover = rig->gameObject()->GetComponentInParent<game::BaseMovement>();
        held = mover && mover->Transition();
        // The slot asset is the key for the lookup; with no option in it, shirt stays empty.
        auto* slot = engine::ContentStore::Instance().LoadAsset<game::MaterialSlotType>("customization/slots/ShirtColor");
        if (game::CustomizationOption* option = rig->GetCharacterDefinition()->GetOption(slot)) shirt = option->name();
    });
    ASSERT_EQ(Launch("CityZone", "character_select.txt"), 0) << "the script presses the menu's buttons";
    EXPECT_EQ(shirt, "ShirtBlue");
    EXPECT_FALSE(menuShown);
    EXPECT_FALSE(held) << "back released the player";
    const game::GameData saved = Saved();
    const auto& equipped = saved.PlayerCustomizationData->equippedItems;
    // The save lists the lowercase id, not the option's name "ShirtBlue".
    EXPECT_NE(std::find(equipped.begin(), equipped.end(), "shirtblue"), equipped.end()) << "the colour went into the saved look";
}

}  // namespace
}  // namespace app
