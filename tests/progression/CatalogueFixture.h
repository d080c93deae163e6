/*
 * Builds a small catalogue of slots, items and colour options in code, for tests to share. The
 * constructor works in dependency order: currencies, flag and material first, then slots, then the
 * entries that name their slot, and last the slot fields that point back at items. JSON fields
 * refer to other assets by name, so a renamed asset has to be renamed in the fields that mention
 * it too. MakeItemManager is a separate step for tests that need a running manager, which is
 * pointed at the catalogue through the same two labels the helpers create assets under.
 */
#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/Currency.h"
#include "progression/customization/CharacterDefinition.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"
#include "progression/customization/ItemManager.h"
#include "progression/customization/ItemSlotType.h"
#include "progression/customization/MaterialSlotType.h"
#include "support/GameStateFixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game::test {

/// A small catalogue made in code under the labels "test items" and "test slots": a skin
/// colour slot with three options, and hat, hair and top slots (hair shows its override form
/// under a hat; a top brings its sleeves along), with free, coin and gem items.
class CatalogueTest : public testsupport::GameStateTest {
protected:
    explicit CatalogueTest(std::filesystem::path content = testsupport::FixtureContent("save"))
        : GameStateTest(std::move(content)) {
        // These come before the slots and items because later fields name them: "Coins" and "Gems"
        // in the price tables, "CrownUnlocked" on the crown, "SkinBase" on the skin slot.
        coins = MakeFlag<Currency>("Coins");
        gems = MakeFlag<Currency>("Gems");
        crownUnlocked = MakeFlag<BoolGameFlag>("CrownUnlocked");
        skinMaterial = Engine().content().CreateAsset<engine::Material>("SkinBase");
        skin = Slot<MaterialSlotType>("Skin", {{"DefaultMaterial", "SkinBase"}});
        // The soft table has two tiers and the premium one three. A Soft item at TierTwo costs 250
        // Coins and a Premium one at TierThree 20 Gems, while a Soft item at TierThree finds no
        // price.
        hat = Slot<ItemSlotType>("Hat", {{"CanRemove", true},
                                         {"SoftPrices", {{"TierOne", {{"Amount", 100}, {"Currency", "Coins"}}},
                                                         {"TierTwo", {{"Amount", 250}, {"Currency", "Coins"}}}}},
                                         {"PremiumPrices", {{"TierOne", {{"Amount", 5}, {"Currency", "Gems"}}},
                                                            {"TierTwo", {{"Amount", 10}, {"Currency", "Gems"}}},
                                                            {"TierThree", {{"Amount", 20}, {"Currency", "Gems"}}}}}});
        // Hair and top get no price tables, so their items fall back to the slot's defaults. Their
        // part maps are filled in further down, once the items exist.
        hair = Slot<ItemSlotType>("Hair", {});
        top = Slot<ItemSlotType>("Top", {});
        light = Option("SkinLight", "skinlight", "Free");
        tan = Option("SkinTan", "skintan", "Free");
        dark = Option("SkinDark", "skindark", "Premium");
        cap = Item("Cap", "cap", hat, "Free");
        topHat = Item("TopHat", "tophat", hat, "Soft", {{"PriceTier", "TierTwo"}});
        crown = Item("Crown", "crown", hat, "Premium", {{"PriceTier", "TierThree"}, {"UnlockedFlag", "CrownUnlocked"}});
        flatHair = Item("FlatHair", "flathair", hair, "Hidden", {{"AllowRandom", false}});
        // "Flat" is a key into the hair slot's OverrideOptions, not an item name. It leads to
        // FlatHair through the map set below, just as the tee's "Arms" leads to Sleeves through
        // ReplaceParts.
        shortHair = Item("ShortHair", "shorthair", hair, "Free", {{"OverridePart", "Flat"}});
        mohawk = Item("Mohawk", "mohawk", hair, "Soft");
        sleeves = Item("Sleeves", "sleeves", top, "Hidden", {{"AllowRandom", false}});
        tee = Item("Tee", "tee", top, "Free", {{"ShowBody", "Arms"}});
        vest = Item("Vest", "vest", top, "Free");
        // Slots and items refer to each other: an item needs its slot's key when it is made, and
        // these maps need FlatHair and Sleeves to exist. That is why the maps are set in a second
        // pass.
        testsupport::SetFields(*hair, {{"SlotOverride", "Hat"}, {"OverrideOptions", {{"Flat", "FlatHair"}}}});
        testsupport::SetFields(*top, {{"HasReplaceParts", true}, {"ReplaceParts", {{"Arms", "Sleeves"}}}});
        look = Engine().content().CreateAsset<CharacterDefinition>("PlayerLook");
        // The look has a hat with an item, a hair entry with no item, and no top entry. Tests use
        // the difference: setting a hair fills its place, while setting a top adds a new entry at
        // the end.
        testsupport::SetFields(*look, {{"Options", {{{"SlotType", "Skin"}, {"Option", "SkinLight"}}}},
                                       {"Items", {{{"SlotType", "Hat"}, {"Item", "Cap"}}, {{"SlotType", "Hair"}}}}});
    }

    // Passing {} for the fields gives a null JSON value, which counts as empty, so the slot keeps
    // its defaults.
    template <class T>
    T* Slot(const std::string& name, const nlohmann::json& fields) {
        T* slot = Engine().content().CreateAsset<T>(name, {"test slots"});
        if (!fields.empty()) testsupport::SetFields(*slot, fields);
        return slot;
    }
    // The four common fields are written after the caller's, so they win over the same keys passed
    // in fields. The slot must exist already, since its key is read here.
    CustomizationItem* Item(const std::string& name, const std::string& id, ItemSlotType* slot, const std::string& currency,
                            nlohmann::json fields = nlohmann::json::object()) {
        auto* item = Engine().content().CreateAsset<CustomizationItem>(name, {"test items"});
        fields["DisplayName"] = name;
        fields["ID"] = id;
        fields["SlotType"] = slot->Key();
        fields["CurrencyType"] = currency;
        testsupport::SetFields(*item, fields);
        return item;
    }
    // The slot type is fixed to "Skin", so this helper does not suit options for another colour
    // slot.
    CustomizationOption* Option(const std::string& name, const std::string& id, const std::string& currency) {
        auto* option = Engine().content().CreateAsset<CustomizationOption>(name, {"test items"});
        testsupport::SetFields(*option, {{"DisplayName", name}, {"ID", id}, {"SlotType", "Skin"}, {"CurrencyType", currency}});
        return option;
    }

    /// The item manager over the test catalogue with the player's look, under a game root with
    /// the other managers asked for; the root wakes at once.
    ItemManager* MakeItemManager(std::vector<std::string> managers = {"GameServerDataController"}) {
        // The item manager is added here and callers leave it out of their list. Passing an empty
        // list runs it without the server controller.
        managers.push_back("ItemManager");
        root = testsupport::MakeGameRoot(managers, {{"ItemManager", {{"_playerDefinition", "PlayerLook"},
                                                                     {"objectAssetLabel", "test items"},
                                                                     {"slotAssetLabel", "test slots"}}}});
        return root->GetComponentInChildren<ItemManager>();
    }

    // Plain pointers to what the engine and its content store created; the fixture deletes none of
    // them.
    engine::GameObject* root = nullptr;
    Currency* coins = nullptr;
    Currency* gems = nullptr;
    BoolGameFlag* crownUnlocked = nullptr;
    engine::Material* skinMaterial = nullptr;
    MaterialSlotType* skin = nullptr;
    ItemSlotType* hat = nullptr;
    ItemSlotType* hair = nullptr;
    ItemSlotType* top = nullptr;
    CustomizationOption* light = nullptr;
    CustomizationOption* tan = nullptr;
    CustomizationOption* dark = nullptr;
    CustomizationItem* cap = nullptr;
    CustomizationItem* topHat = nullptr;
    CustomizationItem* crown = nullptr;
    CustomizationItem* flatHair = nullptr;
    CustomizationItem* shortHair = nullptr;
    CustomizationItem* mohawk = nullptr;
    CustomizationItem* sleeves = nullptr;
    CustomizationItem* tee = nullptr;
    CustomizationItem* vest = nullptr;
    CharacterDefinition* look = nullptr;
};

}  // namespace game::test
