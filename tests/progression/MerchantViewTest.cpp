/*
 * Builds a small shop from JSON nodes, drives it with button clicks, and checks the rows, the info
 * panel, the buy button and the coin balance. The fixture works from the bottom up: flags, rewards
 * that name the flags, goods that name the rewards, the list of goods, and last the view that
 * shows the list. Each test gets a fresh shop and 100 coins, so a balance in an assertion is 100
 * less 30 per purchase. Tap fires a click, and State sums up how a row looks.
 */
#include "QuestViewFixture.h"

#include "core/analytics/AnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "progression/currency/PurchaseButton.h"
#include "progression/merchant/ItemInfo.h"
#include "progression/merchant/MerchantItemElement.h"
#include "progression/merchant/MerchantItemList.h"
#include "progression/merchant/MerchantView.h"
#include "progression/rewards/BoolReward.h"
#include "progression/rewards/ItemReward.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

using namespace game;

namespace questtest {
namespace {

// The children key is written only when there are children, so a leaf node holds just its name and
// components.
Json Node(const std::string& name, Json components, Json children = Json::array()) {
    Json node = {{"name", name}, {"components", std::move(components)}};
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

Json Rect() { return {{"type", "RectTransform"}}; }
Json TextNode(const std::string& name) { return Node(name, Json::array({Rect(), {{"type", "Text"}}})); }

/// A shop of three goods at 30 coins: a hat (one-off), a potion (a counter capped at 2) and a
/// cloak locked behind a flag, with 100 coins to spend.
class MerchantViewTest : public QuestViewTest {
protected:
    MerchantViewTest() {
        // The four totals have to exist before SetFields below points the AnalyticsManager's
        // fields at them by name.
        for (const char* name : {"totalCoinsSpent", "totalGemsSpent", "totalCoinsEarned", "totalGemsEarned"}) Flag<Currency>(name);
        for (const char* name : {"HatOwned", "CloakOwned", "CloakAllowed"}) Flag<BoolGameFlag>(name);
        Flag<IntGameFlag>("Potions");
        // Of the three rewards only the hat has a sprite, and the first test expects to find it as
        // the icon of the hat's row.
        Make<BoolReward>("Hat", {{"Reward", "HatOwned"}, {"Value", true}, {"Sprite", "icons/hat"}});
        Make<BoolReward>("Cloak", {{"Reward", "CloakOwned"}, {"Value", true}});
        // The cap of 2 is not reached in these tests: one purchase takes the counter from 0 to 1,
        // so the potion stays for sale.
        Make<ItemReward>("Potion", {{"Value", "Potions"}, {"_maxAmount", 2}});
        const Json price = {{"Amount", 30}, {"Currency", "Coins"}};
        Make<MerchantItem>("HatGood", {{"Title", "Hat"}, {"Description", "A hat."}, {"Item", "Hat"}, {"Cost", price}});
        Make<MerchantItem>("PotionGood", {{"Title", "Potion"}, {"Description", "A potion."}, {"Item", "Potion"}, {"Cost", price}});
        // The Requirement is what sets the cloak apart. Its flag is created above but not set
        // here, so the cloak starts locked.
        Make<MerchantItem>("CloakGood",
                           {{"Title", "Cloak"}, {"Description", "A cloak."}, {"Item", "Cloak"}, {"Cost", price}, {"Requirement", "CloakAllowed"}});
        // The rows are expected in this order, which is why the tests use Row(0) for the hat,
        // Row(1) for the potion and Row(2) for the cloak.
        Make<MerchantItemList>("Goods", {{"Items", {"HatGood", "PotionGood", "CloakGood"}}});
        Flags({"AnalyticsManager"});
        // Instance is dereferenced here, so the manager has to be made by the Flags call first.
        testsupport::SetFields(*AnalyticsManager::Instance, {{"totalCoinsSpent", "totalCoinsSpent"}, {"totalGemsSpent", "totalGemsSpent"},
                                                             {"totalCoinsEarned", "totalCoinsEarned"}, {"totalGemsEarned", "totalGemsEarned"}});
        coins->Set(100);
        // The paths start at the node that holds the component, so Icon and Amount must be
        // children of Price, and Price in turn a child of Buy.
        const Json price_ui = Node("Price", Json::array({Rect(), {{"type", "CurrencyElement"}, {"_currencyIcon", "./Icon:Image"}, {"_label", {{"Text", "./Amount:Text"}}}}}),
                                   Json::array({Node("Icon", Json::array({Rect(), {{"type", "Image"}}})), TextNode("Amount")}));
        // Two different things are called Goods here: "./Goods" is the child node that receives
        // the rows, while the plain "Goods" of _list is the MerchantItemList asset.
        view = BuildLast<MerchantView>(Json::array({Node(
            "Shop",
            Json::array({Rect(),
                         {{"type", "MerchantView"},
                          {"_itemInfo", "./Info:ItemInfo"},
                          {"_purchaseButton", "./Buy:PurchaseButton"},
                          {"_itemContainer", "./Goods"},
                          {"_itemTemplate", "MerchantRow"},
                          {"_list", "Goods"}}}),
            Json::array({Node("Goods", Json::array({Rect()})),
                         Node("Info", Json::array({Rect(), {{"type", "ItemInfo"}, {"_title", "./Title:Text"}, {"_description", "./Description:Text"}}}),
                              Json::array({TextNode("Title"), TextNode("Description")})),
                         Node("Buy",
                              Json::array({Rect(), {{"type", "Image"}}, {{"type", "Button"}},
                                           {{"type", "PurchaseButton"}, {"_actionLabel", "./Label:Text"}, {"_currencyElement", "./Price:CurrencyElement"}}}),
                              Json::array({TextNode("Label"), price_ui}))}))}));
        Step();
        buy = view->gameObject()->transform()->Find("Buy")->gameObject()->GetComponent<PurchaseButton>();
        info = view->gameObject()->GetComponentInChildren<ItemInfo>();
    }

    MerchantItemElement* Row(int i) const { return view->Elements().at(i); }
    // The result of Find is used unchecked, so part must name a child that the row prefab really
    // has.
    static bool Shown(MerchantItemElement* row, const char* part) {
        return row->gameObject()->transform()->Find(part)->gameObject()->activeSelf();
    }
    /// Which of the row's price, check mark and lock show, as "p", "c" or "l" letters.
    static std::string State(MerchantItemElement* row) {
        // The letters keep a fixed order, so comparing with "p" also proves that the check mark
        // and the lock are hidden.
        return std::string(Shown(row, "Price") ? "p" : "") + (Shown(row, "Check") ? "c" : "") + (Shown(row, "Lock") ? "l" : "");
    }
    bool BuyShown() const { return buy->gameObject()->activeSelf(); }
    // This invokes the click event directly and does not ask whether the button is shown, which
    // lets a test press a hidden buy button.
    void Tap(engine::Button* button) { button->onClick.Invoke(); }

    MerchantView* view = nullptr;
    PurchaseButton* buy = nullptr;
    ItemInfo* info = nullptr;
};

TEST_F(MerchantViewTest, TheRowsListTheGoodsInOrderWithTheFirstSelected) {
    ASSERT_EQ(view->Elements().size(), 3u);
    EXPECT_EQ(TextOf(Row(0)->gameObject()->transform()->Find("Label")->gameObject()), "Hat");
    EXPECT_EQ(Row(0)->gameObject()->transform()->Find("Icon")->gameObject()->GetComponent<engine::Image>()->sprite(), "icons/hat");
    EXPECT_EQ(TextOf(Row(0)->gameObject()->transform()->Find("Price/Amount")->gameObject()), "30");
    EXPECT_EQ(State(Row(0)), "p");
    EXPECT_EQ(State(Row(1)), "p");
    EXPECT_EQ(State(Row(2)), "l");
    // No row has been tapped yet, so this selection was made by the view itself.
    EXPECT_EQ(info->Item(), Row(0)->Item());
    EXPECT_EQ(TextOf(info->gameObject()->transform()->Find("Title")->gameObject()), "Hat");
    EXPECT_EQ(TextOf(info->gameObject()->transform()->Find("Description")->gameObject()), "A hat.");
    EXPECT_TRUE(BuyShown());
    // The highlight colour is read from the row that is selected now and then expected on the row
    // tapped next, so the test needs no colour value of its own.
    const engine::Color selected = Row(0)->gameObject()->GetComponent<engine::Image>()->color();
    Tap(Row(1)->Button());
    EXPECT_EQ(info->Item(), Row(1)->Item());
    EXPECT_EQ(Row(1)->gameObject()->GetComponent<engine::Image>()->color(), selected);
}

TEST_F(MerchantViewTest, BuyingAOneOffGoodChecksItsRowAndACounterStaysPriced) {
    // The hat is selected from the start, so it can be bought without tapping its row: 100 - 30 =
    // 70.
    Tap(buy->Button());
    EXPECT_EQ(coins->Value(), 70);
    EXPECT_TRUE(Bool("HatOwned")->Value());
    EXPECT_EQ(State(Row(0)), "c");
    EXPECT_FALSE(BuyShown());

    Tap(Row(1)->Button());
    EXPECT_TRUE(BuyShown());
    Tap(buy->Button());
    EXPECT_EQ(coins->Value(), 40);
    EXPECT_EQ(Int("Potions")->Value(), 1);
    EXPECT_EQ(State(Row(1)), "p");
    // The button hides after this purchase too, although the counter stands at 1 of 2. Selecting
    // the row again is what brings the offer back.
    EXPECT_FALSE(BuyShown());
    Tap(Row(1)->Button());
    EXPECT_TRUE(BuyShown()) << "selecting the counter again offers it again";

    Tap(Row(0)->Button());
    EXPECT_FALSE(BuyShown()) << "an owned good is not for sale";
}

TEST_F(MerchantViewTest, ALockedGoodHidesTheBuyButtonUntilItsFlagTurnsTrueAndTheShopOpens) {
    Tap(Row(2)->Button());
    EXPECT_FALSE(BuyShown());
    // The hidden button is pressed anyway. The unchanged balance shows that the purchase itself
    // refuses a locked good, and not just that the button is out of sight.
    Tap(buy->Button());
    EXPECT_EQ(coins->Value(), 100);

    Bool("CloakAllowed")->Set(true);
    EXPECT_EQ(State(Row(2)), "l") << "the rows look again when the shop opens";
    // RaiseEvent plays the part of the shop opening. Setting the flag alone left the lock on the
    // row.
    view->RaiseEvent();
    EXPECT_EQ(State(Row(2)), "p");
    Tap(Row(2)->Button());
    EXPECT_TRUE(BuyShown());
}

}  // namespace
}  // namespace questtest
