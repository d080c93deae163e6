/*
 * Drives the character select spot in a running scene and checks what the menu, the rig, the look
 * and the cameras do in answer. The fixture starts an item manager, loads the scene, steps twice
 * and then looks up the spot and the player. Two tests warp the player into the trigger and press
 * the shipped menu by path. The third builds a small spot from JSON with too few buttons and some
 * misfiled lists, and fires its buttons directly. Behind the checks lies one distinction: a picked
 * item is put on the rig alone, while a picked colour is written to the look and its saved record.
 */
#include "engine/Log.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CharacterDefinitionData.h"
#include "progression/customization/CharacterSelect.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"
#include "support/ContentSnippet.h"
#include "support/EngineFixture.h"
#include "support/GameRoot.h"
#include "world/character/BaseMovement.h"

#include <gtest/gtest.h>

using engine::GameObject;
using nlohmann::json;

namespace game {
namespace {

// Press puts this in front of its paths, so tests name buttons from the menu down, as in
// "Slots/SlotButton 1".
const std::string kMenu = "Character Select Canvas/CharacterSelectMenu";

/// The shipped sandbox with the shipped catalogue, and its character select spot.
class CharacterSelectTest : public testsupport::EngineTest {
protected:
    // Made first, so it hears the spot wake with the scene.
    engine::LogCapture wakeLog;

    // The item manager is already running when the scene loads, so it is there when the spot
    // wakes. The load is checked with EXPECT because gtest's ASSERT macros cannot be used in a
    // constructor.
    CharacterSelectTest() : EngineTest(engine::Engine::Options{PRANKELS_CONTENT_DIR}) {
        testsupport::MakeGameRoot({"ItemManager"}, {{"ItemManager", {{"objectAssetLabel", "customization"},
                                                                     {"slotAssetLabel", "customization slots"}}}});
        EXPECT_TRUE(engine::SceneManager::Instance().LoadSceneNow("Sandbox"));
        Step(2);
        select = engine::FindObjectOfType<CharacterSelect>();
        mover = engine::FindObjectOfType<BaseMovement>();
        rig = mover->gameObject()->GetComponentInChildren<CharacterCustomization>(true);
        look = rig->GetCharacterDefinition();
    }

    // Keys are given without the "customization/" folder. T may be a base type, as when a test
    // needs just the SlotType to compare pointers.
    template <class T>
    T* Asset(const std::string& key) {
        return Engine().content().LoadAsset<T>("customization/" + key);
    }
    /// Walks the player (by warping it) into the spot's trigger, or away from it.
    void WalkIn() { Warp(select->transform()->position()); }
    void WalkOut() { Warp({0, 0, 3}); }
    // The open menu holds the player in a transition, so that is finished before the warp. The
    // five steps after it give the trigger and the menu time to respond before a test looks at
    // them.
    void Warp(const glm::vec3& at) {
        mover->FinishTransition();
        mover->Agent()->Warp(at);
        Step(5);
    }
    bool MenuShown() const { return select->CustomizationMenu()->activeInHierarchy(); }
    /// A tap on what the menu shows now (the frame lays it out first).
    void Press(const std::string& path) {
        Step();
        EXPECT_TRUE(driver.Press(kMenu + "/" + path)) << path;
    }
    /// The entries shown on the entry buttons, by asset name.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        // The buttons are a fixed set and unused ones are switched off, so those are skipped. An
        // active button without an entry is reported as "none", which makes a stray one fail the
        // comparison instead of vanishing from it.
        for (const auto& entry : select->Items()) {
            if (entry->gameObject()->activeSelf()) names.push_back(entry->Item() ? entry->Item()->name() : "none");
        }
        return names;
    }
    // The cameras are found by name under the spot. The tests expect 100 on the camera in use and
    // 0 on one that has given way.
    int Priority(const std::string& camera) const {
        return select->transform()->Find(camera)->gameObject()->GetComponent<engine::VirtualCamera>()->priority();
    }

    engine::UiDriver driver;
    CharacterSelect* select = nullptr;
    BaseMovement* mover = nullptr;
    CharacterCustomization* rig = nullptr;
    CharacterDefinition* look = nullptr;
};

TEST_F(CharacterSelectTest, TheFirstEnterOpensOnNothingAndALaterOneShowsTheMenuAsItWasLeft) {
    // None of these pieces of text may appear while the scene wakes. "Missing Backbutton", for
    // one, is the error the last test provokes by building a spot without a back button.
    for (const char* fault : {"character select", "Missing Backbutton", "widget"}) EXPECT_FALSE(wakeLog.Contains(fault)) << fault;
    EXPECT_FALSE(MenuShown());
    WalkIn();
    ASSERT_TRUE(MenuShown());
    EXPECT_TRUE(mover->Transition()) << "the player is walked onto the spot and held there";
    EXPECT_EQ(select->SelectedSlot(), nullptr);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Priority("Overview Camera"), 100);

    // Buttons count from 0, so this is the second slot button, the top. Choosing it lists that
    // slot's entries and passes the high priority from the overview camera to the slot's own.
    Press("Slots/SlotButton 1");
    EXPECT_EQ(select->SelectedSlot(), Asset<SlotType>("slots/Top"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Tee", "Hoodie"}));
    EXPECT_EQ(Priority("Top Camera"), 100);
    EXPECT_EQ(Priority("Overview Camera"), 0);
    // The pointer is kept so that the same button can be measured again after the menu has been
    // closed and reopened. 48 by 48 is its size while its slot is chosen.
    auto* top = driver.Find(kMenu + "/Slots/SlotButton 1")->GetComponent<engine::RectTransform>();
    EXPECT_EQ(top->rect().size(), glm::vec2(48, 48));

    Press("Back");
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(mover->Transition()) << "back releases the player";
    EXPECT_EQ(Priority("Top Camera"), 0);

    // After Back the player still stands in the trigger, so it has to leave before it can enter
    // again.
    WalkOut();
    WalkIn();
    ASSERT_TRUE(MenuShown());
    EXPECT_EQ(select->SelectedSlot(), Asset<SlotType>("slots/Top"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Tee", "Hoodie"}));
    EXPECT_EQ(top->rect().size(), glm::vec2(48, 48));
}

TEST_F(CharacterSelectTest, AnItemIsOnlyShownUntilTheRigIsRebuiltWhileAChosenColourStaysInTheLook) {
    // Binding a record to the look lets the test see that the colour reaches the saved data as
    // soon as it is picked.
    auto record = std::make_shared<CharacterDefinitionData>();
    look->Bind(record);
    auto* hat = Asset<ItemSlotType>("slots/Hat");
    auto* shirt = Asset<MaterialSlotType>("slots/ShirtColor");
    auto* blue = Asset<CustomizationOption>("options/ShirtBlue");
    WalkIn();
    Press("Slots/SlotButton 0");
    // Entry 1 is the second hat, TopHat. It shows on the rig, but the look still has no hat.
    Press("Entries/Entry 1");
    EXPECT_EQ(rig->Item(hat)->Item.Get(), Asset<CustomizationItem>("items/hats/TopHat"));
    EXPECT_EQ(look->GetItem(hat), nullptr) << "the look keeps its own";

    Press("Slots/SlotButton 1");
    // The first colour button of the top leads to the shirt colour. The entry buttons then list
    // colours instead of tops, so the same "Entry 1" now means ShirtBlue.
    Press("Colours/Colour 0");
    EXPECT_EQ(select->SelectedSubSlot(), shirt);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ShirtRed", "ShirtBlue", "ShirtWhite", "ShirtGold"}));
    Press("Entries/Entry 1");
    EXPECT_EQ(look->GetOption(shirt), blue);
    // The ID is searched for because its position in the list depends on what else the look holds.
    EXPECT_NE(std::find(record->equippedItems.begin(), record->equippedItems.end(), blue->ID()), record->equippedItems.end());

    // The rebuild dresses the rig from the look again: the hat was never in it and goes, while the
    // blue shirt was and stays.
    rig->UpdateCharacter();
    EXPECT_EQ(rig->Item(hat)->Item.Get(), nullptr);
    EXPECT_EQ(rig->GetMaterialMesh(shirt)->SelectedOption.Get(), blue);
}

TEST_F(CharacterSelectTest, EachSlotListsItsAuthoredEntriesInOrderAsFarAsThePoolsReach) {
    engine::LogCapture log;
    // Two entry buttons and one colour button, no back button; the shoes have no entries, and two
    // lists are misfiled.
    auto* built = testsupport::BuildFromJson<CharacterSelect>(json::array({
        {{"name", "Spot"},
         {"components",
          {{{"type", "CharacterSelect"},
            {"_slotButtonContainer", "Pool/Slots:Transform"},
            {"_slotButtonTemplate", "StoreSlotButton"},
            {"_items", {"Pool/A:StoreItem", "Pool/B:StoreItem"}},
            {"_subMenuButtons", {"Pool/C:StoreSlotButton"}},
            {"StoreOptions",
             {{{"SlotType", "customization/slots/Hat"},
               {"MaterialSlotTypes", {"customization/slots/ShirtColor", "customization/slots/SkinColor"}}},
              {{"MaterialSlotTypes", {"customization/slots/SkinColor"}}},
              {{"SlotType", "customization/slots/Shoes"}}}},
            {"Options",
             {{"customization/slots/Hat", {"customization/items/hats/Cap", "customization/items/hats/TopHat", "customization/items/hats/Crown"}},
              {"customization/slots/ShirtColor", {"customization/options/ShirtBlue"}},
              {"customization/slots/Hats", {"customization/items/hats/Cap"}},
              {"customization/slots/SkinColor", {"customization/options/ShirtRed"}}}}}}}},
        {{"name", "Pool"},
         {"children", {{{"prefab", "StoreItem"}, {"name", "A"}}, {{"prefab", "StoreItem"}, {"name", "B"}},
                       {{"prefab", "StoreSlotButton"}, {"name", "C"}}, {{"name", "Slots"}}}}}}));
    EXPECT_TRUE(log.Contains("Missing Backbutton", spdlog::level::err));
    EXPECT_TRUE(log.Contains("under 'customization/slots/Hats', which is no slot", spdlog::level::err));
    EXPECT_TRUE(log.Contains("lists 'customization/options/ShirtRed' under the slot 'customization/slots/SkinColor', which is not its slot",
                             spdlog::level::err));
    // Shown() reads through select, so it has to point at the built spot instead of the scene's.
    select = built;
    const auto& options = select->StoreOptions();
    ASSERT_TRUE(options[0].Button && options[2].Button);
    EXPECT_FALSE(options[1].Button) << "an option without a slot gets no button";
    // The JSON gives this spot no collider, so the enter is called by hand with the player's. The
    // spot must find the rig from that collider.
    select->OnTriggerEnter(*mover->gameObject()->GetComponent<engine::Collider>());
    EXPECT_EQ(select->Customization(), rig);

    // Press works on the shipped menu's paths, so the buttons of the built spot are fired through
    // their click events.
    options[0].Button->Button()->onClick.Invoke();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Cap", "TopHat"}));
    StoreSlotButton* colour = select->SubMenuButtons()[0].Get();
    EXPECT_TRUE(colour->gameObject()->activeSelf());
    EXPECT_EQ(colour->Slot(), Asset<SlotType>("slots/ShirtColor"));

    colour->Button()->onClick.Invoke();
    EXPECT_EQ(select->SelectedSubSlot(), Asset<SlotType>("slots/ShirtColor"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ShirtBlue"}));

    // Shoes have neither entries nor colour slots. The missing entries are logged and the old list
    // stays up, but the colour button is still put away.
    options[2].Button->Button()->onClick.Invoke();
    EXPECT_TRUE(log.Contains("offers no entries for the slot 'customization/slots/Shoes'", spdlog::level::err));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ShirtBlue"})) << "the list stops where it was";
    EXPECT_FALSE(colour->gameObject()->activeSelf());
    // This button was chosen a moment ago, so its size has to be back at 32 by 32 even though it
    // is now hidden.
    EXPECT_EQ(colour->gameObject()->GetComponent<engine::RectTransform>()->rect().size(), glm::vec2(32, 32));
}

}  // namespace
}  // namespace game
