/*
 * Binds store entry buttons and slot buttons from widget pools to the test catalogue, then checks
 * what they draw and what a click reports. Item fields and purchases are set before a widget is
 * bound, and its state is read back from its child objects. An entry's click lands in a shared
 * list and leaves the look alone, so a test changes the look itself and then asks a widget to
 * refresh. The slot button test keeps its own pool and its own log of the actions that ran.
 */
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetPool.h"
#include "progression/CatalogueFixture.h"
#include "progression/customization/StoreItem.h"
#include "progression/customization/StoreSlotButton.h"

#include <gtest/gtest.h>

#include <optional>

using engine::Color;
using engine::GameObject;

namespace game::test {
namespace {

/// The shipped entry and slot buttons over the test catalogue; the look wears the cap and no
/// hair. Nothing but Free entries is owned.
class StoreWidgetsTest : public CatalogueTest {
protected:
    StoreWidgetsTest() : CatalogueTest(testsupport::FixtureContent("customization")) {
        for (CustomizationObject* entry : std::vector<CustomizationObject*>{light, tan, dark, cap, topHat, crown, shortHair, mohawk}) {
            entry->Bind(entry->MakeRecord());
        }
        // Hat and skin get a fallback picture and hair gets none here, which is why the mohawk row
        // below expects an empty sprite name.
        testsupport::SetFields(*hat, {{"DefaultThumbnail", "thumbs/hat"}});
        testsupport::SetFields(*skin, {{"DefaultThumbnail", "thumbs/skin"}});
    }

    StoreItem* Entry(size_t i) { return _entries.Take(i, "StoreItem", nullptr); }
    // The action only records the click, so the look stays as it was until the test changes it. A
    // null entry makes the widget that takes the slot's item off.
    StoreItem* Bound(size_t i, CustomizationObject* entry, SlotType* slot) {
        StoreItem* widget = Entry(i);
        widget->Bind(entry, slot, look, [this](CustomizationObject* chosen, bool preview) { clicks.push_back({chosen, preview}); });
        return widget;
    }
    static GameObject* Part(StoreItem* widget, const char* path) { return widget->transform()->Find(path)->gameObject(); }
    static bool Shown(StoreItem* widget, const char* path) { return Part(widget, path)->activeSelf(); }
    /// The price the entry shows, or nothing.
    static std::optional<std::string> Price(StoreItem* widget) {
        // A hidden price counts as none, whatever text its label may still hold.
        if (!Shown(widget, "Price")) return std::nullopt;
        return Part(widget, "Price/Amount")->GetComponent<engine::Text>()->text();
    }
    static Color ButtonColor(StoreItem* widget) { return widget->gameObject()->GetComponent<engine::Image>()->color(); }
    static std::string Picture(StoreItem* widget) { return Part(widget, "Picture")->GetComponent<engine::Image>()->sprite(); }

    struct Click {
        CustomizationObject* entry;
        bool preview;
    };
    std::vector<Click> clicks;
    engine::WidgetPool<StoreItem> _entries;
};

// The shipped entry button's colours.
const Color kBase = Color::White();
const Color kSelected = Color::FromRgb(0xFF, 0xD8, 0x60);
const Color kLocked = Color::FromRgb(0x8C, 0x8C, 0x8C);

TEST_F(StoreWidgetsTest, AnEntryShowsItsLockInTheLockedColourAndItsPriceOnlyWhilePricedAndNotOwned) {
    struct Case {
        const char* what;
        CustomizationObject* entry;
        SlotType* slot;
        const char* thumbnail;
        bool owned;
        bool lock;
        std::optional<std::string> price;
        // The item's own thumbnail when it has one, otherwise the slot's default, as with
        // thumbs/hat for the cap.
        std::string picture;
    };
    testsupport::SetFields(*topHat, {{"ItemThumbnail", "thumbs/tophat"}});
    testsupport::SetFields(*dark, {{"ItemThumbnail", "thumbs/dark"}});
    // Rows run in order on the same objects: the top hat is unowned at 250 in the first and bought
    // in the second, so those two can't be swapped. The crown is locked only while it has a
    // picture; with an empty thumbnail it loses the lock and shows 20.
    const Case cases[] = {
        {"coin hat with a picture", topHat, hat, "thumbs/tophat", false, false, "250", "thumbs/tophat"},
        {"the same hat once bought", topHat, hat, "thumbs/tophat", true, false, std::nullopt, "thumbs/tophat"},
        {"locked gem crown with a picture", crown, hat, "thumbs/crown", false, true, std::nullopt, "thumbs/crown"},
        {"locked gem crown without a picture keeps its price", crown, hat, "", false, false, "20", "thumbs/hat"},
        {"free cap", cap, hat, "", false, false, std::nullopt, "thumbs/hat"},
        {"gem option with a picture has no price to show", dark, skin, "thumbs/dark", false, false, std::nullopt, "thumbs/dark"},
        {"gem option without a picture", dark, skin, "", false, false, std::nullopt, "thumbs/skin"},
        {"coin hair whose slot prices nothing", mohawk, hair, "", false, false, std::nullopt, ""},
    };
    size_t i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SetFields(*c.entry, {{"ItemThumbnail", c.thumbnail}});
        if (c.owned) c.entry->Purchase();
        // A fresh index per row gives each its own widget, so nothing shown for an earlier row
        // carries over.
        StoreItem* widget = Bound(i++, c.entry, c.slot);
        EXPECT_EQ(Shown(widget, "Lock"), c.lock);
        EXPECT_EQ(ButtonColor(widget), c.lock ? kLocked : kBase);
        EXPECT_EQ(Price(widget), c.price);
        EXPECT_EQ(Picture(widget), c.picture);
    }
}

TEST_F(StoreWidgetsTest, ClicksPreviewWhatIsNotOwnedAndTheCheckMarkFollowsTheLook) {
    StoreItem* capEntry = Bound(0, cap, hat);
    StoreItem* topHatEntry = Bound(1, topHat, hat);
    StoreItem* remove = Bound(2, nullptr, hat);
    StoreItem* crownEntry = Bound(3, crown, hat);
    EXPECT_TRUE(Shown(capEntry, "Check"));
    EXPECT_FALSE(Shown(topHatEntry, "Check"));
    EXPECT_FALSE(Shown(remove, "Check"));
    EXPECT_FALSE(Shown(remove, "Price"));

    // A preview colours the chosen entry but moves no check mark; a locked one stays grey.
    topHatEntry->Button()->onClick.Invoke();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].entry, topHat);
    EXPECT_TRUE(clicks[0].preview);
    EXPECT_EQ(ButtonColor(topHatEntry), kSelected);
    // The cap stays white though it is checked: the colour follows the last click, the check mark
    // follows what the look wears.
    EXPECT_EQ(ButtonColor(capEntry), kBase);
    EXPECT_EQ(ButtonColor(crownEntry), kLocked);
    EXPECT_TRUE(Shown(capEntry, "Check"));
    EXPECT_FALSE(Shown(topHatEntry, "Check"));

    // The remove entry, committed: only it is checked once the look wears no hat.
    remove->Button()->onClick.Invoke();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].entry, nullptr);
    // There is no item to own when taking a hat off, so this click is not a preview.
    EXPECT_FALSE(clicks[1].preview);
    EXPECT_TRUE(Shown(capEntry, "Check")) << "the look still wears the cap until the action removes it";
    // The recorded click removed nothing, so the test does it. One Ping on the remove entry is
    // then enough: the cap's mark clears without a call on the cap's own widget.
    look->RemoveItem(hat);
    remove->Ping();
    EXPECT_TRUE(Shown(remove, "Check"));
    EXPECT_FALSE(Shown(capEntry, "Check"));
    EXPECT_EQ(ButtonColor(remove), kSelected);

    // Rebinding drops the earlier action and the earlier entry's state.
    topHat->Purchase();
    // The new action does nothing, so a count still at 2 shows that the old one is gone; had it
    // run there would be 3.
    capEntry->Bind(topHat, hat, look, [](CustomizationObject*, bool) {});
    capEntry->Button()->onClick.Invoke();
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(Price(capEntry), std::nullopt);
}

TEST_F(StoreWidgetsTest, ASlotButtonRunsOnlyItsLatestActionAndGrowsWhileSelected) {
    engine::WidgetPool<StoreSlotButton> pool;
    StoreSlotButton* button = pool.Take(0, "StoreSlotButton", nullptr);
    ASSERT_NE(button, nullptr);
    std::vector<std::string> ran;
    testsupport::SetFields(*hat, {{"Icon", "icons/hat"}});
    button->Bind(hair, [&] { ran.push_back("hair"); });
    // Both binds go to one button. If the first action survived, the click below would log hair as
    // well as hat.
    button->Bind(hat, [&] { ran.push_back("hat"); });
    auto size = [](engine::Component* part) { return part->gameObject()->GetComponent<engine::RectTransform>()->rect().size(); };
    auto* icon = button->transform()->Find("Icon")->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(icon->sprite(), "icons/hat");

    button->Button()->onClick.Invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"hat"}));
    // Selected sizes are 1.5 times the resting ones, 48 against 32 and 30 against 20. The colours
    // swap too: the blue sits on the button while selected and on the icon otherwise.
    EXPECT_EQ(size(button), glm::vec2(48, 48));
    EXPECT_EQ(size(icon), glm::vec2(30, 30));
    const Color selected = Color::FromRgb(0x3A, 0x7B, 0xD5);
    EXPECT_EQ(button->gameObject()->GetComponent<engine::Image>()->color(), selected);
    EXPECT_EQ(icon->color(), Color::White());

    button->Deselect();
    EXPECT_EQ(size(button), glm::vec2(32, 32));
    EXPECT_EQ(size(icon), glm::vec2(20, 20));
    EXPECT_EQ(button->gameObject()->GetComponent<engine::Image>()->color(), Color::White());
    EXPECT_EQ(icon->color(), selected);
    EXPECT_EQ(button->Slot(), hat);
}

}  // namespace
}  // namespace game::test
