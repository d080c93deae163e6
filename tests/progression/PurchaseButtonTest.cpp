/*
 * Drives a single PurchaseButton, with no shop around it, through offers of merchant goods and of
 * customization items. A test binds an offer, buys through a direct call or a click, and compares
 * the balance, what was granted, the spent totals and whether the button still shows. The rule
 * being checked is that money leaves only when something is granted, and once per Bind. The table
 * test reuses one button for all its cases, so it resets the coins and flags at the start of each.
 */
#include "QuestViewFixture.h"

#include "core/analytics/AnalyticsManager.h"
#include "progression/currency/PurchaseButton.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/ItemSlotType.h"
#include "progression/merchant/MerchantItem.h"
#include "progression/rewards/BoolReward.h"
#include "progression/rewards/ItemReward.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

#include <memory>

using namespace game;

namespace questtest {
namespace {

/// A buy button with its price, 100 coins, a hat to unlock, a potion counter capped at 2,
/// and the analytics manager's spent counters.
class PurchaseTest : public QuestViewTest {
protected:
    PurchaseTest() {
        gems = Flag<Currency>("Gems");
        for (const char* name : {"totalCoinsSpent", "totalGemsSpent", "totalCoinsEarned", "totalGemsEarned"}) Flag<Currency>(name);
        // ShopOpen is turned on below and ShopShut is left alone, which gives the table one
        // requirement that is met and one that is not.
        for (const char* name : {"HatOwned", "ShopOpen", "ShopShut", "CrownUnlocked"}) Flag<BoolGameFlag>(name);
        Flag<IntGameFlag>("Potions");
        // No Value is given, yet the case of the free hat expects HatOwned to become true, so true
        // is what this reward writes when nothing else is said.
        Make<BoolReward>("Hat", {{"Reward", "HatOwned"}});
        Make<ItemReward>("Potion", {{"Value", "Potions"}, {"_maxAmount", 2}});
        Flags({"AnalyticsManager"});
        testsupport::SetFields(*AnalyticsManager::Instance, {{"totalCoinsSpent", "totalCoinsSpent"}, {"totalGemsSpent", "totalGemsSpent"},
                                                             {"totalCoinsEarned", "totalCoinsEarned"}, {"totalGemsEarned", "totalGemsEarned"}});
        Bool("ShopOpen")->Set(true);
        coins->Set(100);
        // The paths in the PurchaseButton and the CurrencyElement must match the names of the
        // child nodes: Label and Price under the button, Icon and Amount under Price.
        button = testsupport::BuildFromJson<PurchaseButton>(Json{
            {"name", "Buy"},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Image"}},
              {{"type", "Button"}},
              {{"type", "PurchaseButton"}, {"_actionLabel", "./Label:Text"}, {"_currencyElement", "./Price:CurrencyElement"}}}},
            {"children",
             {{{"name", "Label"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}},
              {{"name", "Price"},
               {"components",
                {{{"type", "RectTransform"}},
                 {{"type", "CurrencyElement"}, {"_currencyIcon", "./Icon:Image"}, {"_label", {{"Text", "./Amount:Text"}}}}}},
               {"children",
                {{{"name", "Icon"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}},
                 {{"name", "Amount"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}}}}});
    }
    MerchantItem* Entry(const std::string& name, Json fields) { return Make<MerchantItem>(name, fields); }
    bool Shown() const { return button->gameObject()->activeSelf(); }
    // This goes through the click event, so it also covers the link from the button to Purchase,
    // which the table test calls directly.
    void Tap() { button->Button()->onClick.Invoke(); }
    // A Currency can be read this way too: the spent and earned totals are created as Currency and
    // looked up here as counters.
    int Counter(const char* name) { return Int(name)->Value(); }

    Currency* gems = nullptr;
    PurchaseButton* button = nullptr;
};

TEST_F(PurchaseTest, ABuyTapChargesOnlyForWhatItGrants) {
    // The taps field is the total number of purchases tried, including the first, and the fields
    // from coinsAfter on are what is expected once all of them are done.
    struct Case {
        const char* name;
        Json entry;
        int taps;
        bool rebind;  // bound again after the first tap, as the shop does for its next offer
        bool shownAtBind;
        int coinsAfter;
        int potionsAfter;
        bool hatAfter;
        int bought;
    };
    const Json coins30 = {{"Amount", 30}, {"Currency", "Coins"}};
    // Only "too dear" is shown at bind without ending in a purchase: it asks 101 with 100 at hand.
    // A price of 0 is sold, while a negative price or one without a currency is not offered at
    // all. In the last case two potions at 30 take 100 to 40 and the counter to its cap of 2.
    const std::vector<Case> cases = {
        {"locked", {{"Item", "Potion"}, {"Cost", coins30}, {"Requirement", "ShopShut"}}, 1, false, false, 100, 0, false, 0},
        {"unlocked", {{"Item", "Potion"}, {"Cost", coins30}, {"Requirement", "ShopOpen"}}, 1, false, true, 70, 1, false, 1},
        {"owned hat", {{"Item", "Hat"}, {"Cost", coins30}}, 1, false, false, 100, 0, true, 0},
        {"capped counter", {{"Item", "Potion"}, {"Cost", coins30}}, 1, false, false, 100, 2, false, 0},
        {"too dear", {{"Item", "Hat"}, {"Cost", {{"Amount", 101}, {"Currency", "Coins"}}}}, 1, false, true, 100, 0, false, 0},
        {"free", {{"Item", "Hat"}, {"Cost", {{"Amount", 0}, {"Currency", "Coins"}}}}, 1, false, true, 100, 0, true, 1},
        {"negative price", {{"Item", "Hat"}, {"Cost", {{"Amount", -50}, {"Currency", "Coins"}}}}, 1, false, false, 100, 0, false, 0},
        {"no currency", {{"Item", "Hat"}, {"Cost", {{"Amount", 30}}}}, 1, false, false, 100, 0, false, 0},
        {"double tap", {{"Item", "Potion"}, {"Cost", coins30}}, 2, false, true, 70, 1, false, 1},
        {"counter bought twice", {{"Item", "Potion"}, {"Cost", coins30}}, 2, true, true, 40, 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a case can change is set again here. The free hat, for example, leaves
        // HatOwned true, and the next case expects it to be false.
        coins->Set(100);
        // Two cases start from a special state and are picked out by their name, so renaming one
        // in the table means changing it here as well.
        Int("Potions")->Set(std::string(c.name) == "capped counter" ? 2 : 0);
        Bool("HatOwned")->Set(std::string(c.name) == "owned hat");
        int bought = 0;
        engine::Subscription sub = button->Purchased.Subscribe([&](MerchantItem*) { ++bought; });
        MerchantItem* entry = Entry(std::string("Entry ") + c.name, c.entry);
        button->Bind(entry);
        EXPECT_EQ(Shown(), c.shownAtBind);
        // Purchase is called even when the button is hidden, so the cases that are not offered
        // also prove that the call itself refuses.
        button->Purchase();
        // The first purchase is already done, so counting starts at 1. With two taps and no new
        // Bind the second one changes nothing and 70 coins remain; with a new Bind it pays again
        // and 40 remain.
        for (int tap = 1; tap < c.taps; ++tap) {
            if (c.rebind) button->Bind(entry);
            button->Purchase();
        }
        EXPECT_EQ(coins->Value(), c.coinsAfter);
        EXPECT_EQ(Counter("Potions"), c.potionsAfter);
        EXPECT_EQ(Bool("HatOwned")->Value(), c.hatAfter);
        EXPECT_EQ(bought, c.bought);
        if (std::string(c.name) == "too dear") EXPECT_TRUE(Shown() && button->Button()->interactable()) << "too dear leaves it be";
        if (c.bought > 0) EXPECT_FALSE(Shown()) << "hidden once bought";
    }
    // A counter at its cap is no longer offered.
    button->Bind(Entry("Entry capped now", {{"Item", "Potion"}, {"Cost", coins30}}));
    // This relies on the table's last case having left the potion counter at 2. A case added after
    // that one would change what is tested here.
    EXPECT_FALSE(Shown());
}

TEST_F(PurchaseTest, APurchaseCountsOnceTowardsTheSpentTotal) {
    button->Bind(Entry("Potion for 30", {{"Item", "Potion"}, {"Cost", {{"Amount", 30}, {"Currency", "Coins"}}}}));
    Tap();
    EXPECT_EQ(coins->Value(), 70);
    EXPECT_EQ(Counter("totalCoinsSpent"), 30);
    // The coins are changed without the button and the total still moves, from 30 to 35, so it
    // follows the currency and not the purchase.
    coins->Modify(-5);  // any other payment counts the same way
    EXPECT_EQ(Counter("totalCoinsSpent"), 35);
    // The constructor's Set(100) came after the manager was wired up, yet it does not count as
    // earned.
    EXPECT_EQ(Counter("totalCoinsEarned"), 0);
    // The label node was built without any text, so the button has written this itself.
    EXPECT_EQ(button->gameObject()->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>()->text(), "Buy");
}

TEST_F(PurchaseTest, ACustomizationItemIsBoughtOnceAndNeverWhenOwnedLockedOrUnpriced) {
    // A price is found in steps: the slot type, then the table for the currency type, then the
    // tier. For the crown that is Hats, Soft and TierOne, which gives 40 gems.
    Make<ItemSlotType>("Hats", {{"SoftPrices", {{"TierOne", {{"Amount", 40}, {"Currency", "Gems"}}}}}});
    auto* crown = Make<CustomizationItem>("Crown", {{"SlotType", "Hats"}, {"CurrencyType", "Soft"}, {"PriceTier", "TierOne"},
                                                    {"UnlockedFlag", "CrownUnlocked"}, {"ID", "crown"}});
    auto* cap = Make<CustomizationItem>("Cap", {{"SlotType", "Hats"}, {"CurrencyType", "Premium"}, {"PriceTier", "TierOne"}});
    auto* loose = Make<CustomizationItem>("Loose", {{"CurrencyType", "Soft"}});
    // Ownership is recorded in this data, as the check after the purchase shows. The item without
    // a slot gets none, since the test only binds it to the button.
    crown->Bind(std::make_shared<CustomizationObjectData>());
    cap->Bind(std::make_shared<CustomizationObjectData>());
    gems->Set(100);
    int bought = 0;
    engine::Subscription sub = button->PurchasedCustomization.Subscribe([&](CustomizationObject*) { ++bought; });

    button->Bind(crown);
    button->PurchaseCustomization();
    EXPECT_EQ(gems->Value(), 100) << "locked";
    // The button is not bound again after the unlock, so the purchase has to read the flag when it
    // is made and not when the item was bound.
    Bool("CrownUnlocked")->Set(true);
    button->PurchaseCustomization();
    button->PurchaseCustomization();
    EXPECT_EQ(gems->Value(), 60) << "a double tap pays once";
    EXPECT_TRUE(crown->Owned());
    EXPECT_TRUE(crown->CustomizationObjectData()->Owned);
    EXPECT_EQ(Counter("totalGemsSpent"), 40);
    // Binding again re-arms the button, so what stops this purchase is the ownership and not the
    // rule of one purchase per Bind.
    button->Bind(crown);
    button->PurchaseCustomization();
    EXPECT_EQ(gems->Value(), 60) << "owned";
    EXPECT_EQ(bought, 1);

    button->Bind(cap);  // the premium table holds only empty prices: no currency, not sold
    button->PurchaseCustomization();
    EXPECT_EQ(gems->Value(), 60);
    EXPECT_FALSE(cap->Owned());
    button->Bind(loose);  // no slot, so no price at all
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace questtest
