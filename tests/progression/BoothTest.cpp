/*
 * Drives the customization booth through its view and its buttons in a loaded city scene, then
 * compares what the player wears, what the look holds, what the booth shows and which analytics
 * events were sent. The fixture brings up the scene and the managers in a fixed order and keeps
 * raw pointers to the objects the tests act on. Taps reach the booth through button callbacks, and
 * stepping the engine lets screens and fades settle. Many checks rest on one distinction: an item
 * being previewed appears on the rig, while the look still holds the committed choice.
 */
#include "core/analytics/AnalyticsManager.h"
#include "core/flags/BoolGameFlag.h"
#include "core/flags/Currency.h"
#include "core/flags/FlagManager.h"
#include "core/save/GameData.h"
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serialization/JsonSerializer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "flow/scenes/TransitionWorldUi.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/UIView.h"
#include "progression/currency/PurchaseButton.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CharacterCustomizationView.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"
#include "progression/customization/ItemManager.h"
#include "progression/customization/ItemSlotType.h"
#include "progression/customization/MaterialSlotType.h"
#include "progression/customization/StoreItem.h"
#include "progression/customization/StoreSlotButton.h"
#include "support/GameStateFixture.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedEnv.h"
#include "support/ServiceDoubles.h"
#include "support/SetFields.h"
#include "world/character/BaseMovement.h"
#include "world/character/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

using nlohmann::json;

/// The shipped game in the city, offline, on a fresh save, with the booth as authored there and
/// the analytics recorded. `BeforeBind` may change catalogue entries before ownership is bound.
class BoothTest : public testsupport::GameStateTest {
protected:
    // The body runs after the base class and the data members are built, so the service doubles
    // and environment overrides below are in place before the scene loads. It uses EXPECT because
    // GoogleTest's ASSERT macros cannot be used in a constructor.
    explicit BoothTest(const std::function<void()>& beforeBind = {}) : GameStateTest(PRANKELS_CONTENT_DIR) {
        // Must stay ahead of the game manager: ownership is decided during the bind awaited below,
        // and a catalogue change made after that would come too late to affect it.
        if (beforeBind) beforeBind();
        // The city first: the scene manager takes the scene it wakes in as the current one.
        EXPECT_TRUE(engine::SceneManager::Instance().LoadSceneNow("CityZone"));
        Engine().content().Instantiate("GAME MANAGER");
        // The null check comes first because the condition may be polled before the instance
        // exists. Everything below relies on the persisted data being bound.
        EXPECT_TRUE(StepUntil([] { return GamePersistence::Instance && GamePersistence::Instance->Bound(); }));
        Engine().content().Instantiate("UI MANAGER");
        Flag<BoolGameFlag>("IntroSeen")->Set(true);
        Step(2);
        booth = engine::FindObjectOfType<CharacterCustomizationView>();
        player = engine::FindObjectOfType<Player>();
        rig = player->gameObject()->GetComponentInChildren<CharacterCustomization>();
        // Taken once and kept for the whole test, so changes the booth makes to the look are read
        // through this same definition.
        look = rig->GetCharacterDefinition();
        coins = Flag<Currency>("Coins");
        gems = Flag<Currency>("Gems");
        Step();
    }

    template <class T>
    static T* Flag(const std::string& name) {
        // Gives null when the flag is registered under another type. It reads through the
        // manager's instance, so it can be called only once the managers are up.
        return dynamic_cast<T*>(FlagManager::Instance->Get(name));
    }
    template <class T>
    static T* Asset(const std::string& key) {
        // Keys are relative to the customization folder and build up in layers: Item("hats/Cap")
        // asks for "items/hats/Cap" here, which loads "customization/items/hats/Cap".
        return engine::ContentStore::Instance().LoadAsset<T>("customization/" + key);
    }
    static CustomizationItem* Item(const std::string& key) { return Asset<CustomizationItem>("items/" + key); }
    static ItemSlotType* ItemSlot(const std::string& name) { return Asset<ItemSlotType>("slots/" + name); }
    static MaterialSlotType* ColorSlot(const std::string& name) { return Asset<MaterialSlotType>("slots/" + name); }
    static engine::GameObject* Root(const std::string& name) {
        // Looks at the top level of the active scene only and returns the first match, or null;
        // children have to be reached with Find from the root.
        for (engine::GameObject* root : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
            if (root->name() == name) return root;
        }
        return nullptr;
    }
    static engine::GameObject* Ui(const std::string& path) {
        // Paths are relative to the booth's canvas. The canvas itself must exist, because the root
        // is used without a check, whereas a path below it that is not found gives null.
        engine::Transform* canvas = Root("Booth Canvas")->transform();
        engine::Transform* found = canvas->Find(path);
        return found ? found->gameObject() : nullptr;
    }
    /// A screen once it has settled shown; anything else while it is active.
    static bool Visible(const std::string& path) {
        // A path that is not found counts as not visible. For a view the component's own state
        // decides, so a screen that is active but still animating need not count as shown.
        engine::GameObject* found = Ui(path);
        if (!found) return false;
        if (auto* view = found->GetComponent<UIView>()) return view->IsVisible();
        return found->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) { return Ui(path)->GetComponent<engine::Text>()->text(); }

    void Open() {
        booth->EnterShop();
        // Long enough for the opening to settle, and also past the hint, which comes up about half
        // a second into a first visit.
        StepSeconds(1.0);
    }
    void OpenClothing() {
        Open();
        booth->SelectClothing();
        StepSeconds(0.5);
    }
    void Back() {
        booth->OnBackButtonClick();
        StepSeconds(0.5);
    }
    /// The shown entry buttons, in list order (the remove entry apart).
    std::vector<StoreItem*> Entries() const {
        std::vector<StoreItem*> shown;
        // The list can hold inactive buttons besides the ones in use, so the count alone does not
        // tell how many entries are on screen.
        for (size_t i = 0; i < booth->ItemButtons().Count(); ++i) {
            StoreItem* entry = booth->ItemButtons().At(i);
            if (entry->gameObject()->activeSelf()) shown.push_back(entry);
        }
        return shown;
    }
    std::vector<std::string> EntryNames() const {
        std::vector<std::string> names;
        for (StoreItem* entry : Entries()) names.push_back(entry->Item()->name());
        return names;
    }
    StoreItem* Entry(const std::string& name) const {
        // Searches only what is on screen, so an item of another slot is not found. A miss records
        // a failure without stopping the test and returns null.
        for (StoreItem* entry : Entries()) {
            if (entry->Item()->name() == name) return entry;
        }
        ADD_FAILURE() << "no entry " << name;
        return nullptr;
    }
    // Calls the button's listeners directly, with no pointer input or hit testing involved.
    static void Tap(StoreItem* entry) { entry->Button()->onClick.Invoke(); }
    static bool Checked(StoreItem* entry) { return entry->gameObject()->transform()->Find("Check")->gameObject()->activeSelf(); }
    // Found by its fixed path because it is not among the item buttons that Entries() walks.
    StoreItem* RemoveEntry() const { return Ui("BoothItems/Entries/Viewport/Content/Remove")->GetComponent<StoreItem>(); }
    PurchaseButton* Buy() const { return Ui("BoothItems/Buy")->GetComponent<PurchaseButton>(); }
    bool BuyShown() const { return Visible("BoothItems/Buy"); }
    void TapBuy() { Buy()->Button()->onClick.Invoke(); }
    // Reads the rig, so a preview shows up here as well as a committed item. Null means that
    // nothing is in the slot.
    CustomizationItem* Worn(const std::string& slot) { return rig->Item(ItemSlot(slot))->Item.Get(); }
    // Despite the name this is the look's data in memory, a list of lower-case ids such as
    // "tophat". Previews do not appear in it; what reached the disk has to be read separately.
    std::vector<std::string> SavedLook() const { return look->CharacterDefinitionData()->equippedItems; }
    static bool Has(const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    /// The game items of the interaction events sent since the count was taken.
    std::vector<std::string> SentSince(size_t from, const std::string& interaction) const {
        // The start index counts interaction events only, the same list SentCount() measures, so
        // the two must keep filtering by the same event name.
        std::vector<std::string> items;
        const auto sent = analytics->Sent("interaction_event");
        for (size_t i = from; i < sent.size(); ++i) {
            if (sent[i].value("interaction", "") == interaction) items.push_back(sent[i].value("game_item", ""));
        }
        return items;
    }
    size_t SentCount() const { return analytics->Sent("interaction_event").size(); }
    /// The option as one nobody has bought, whatever the catalogue makes of it.
    static CustomizationOption* NotOwned(const std::string& key) {
        auto* option = Asset<CustomizationOption>("options/" + key);
        // Binding to fresh data replaces whatever ownership the option had. The pointer returned
        // is the loaded asset, so tests can compare it with what the look or a swatch holds.
        option->Bind(std::make_shared<CustomizationObjectData>());
        return option;
    }

    // Declaration order matters from here on: members are built top to bottom, so the recorder
    // must precede the override that installs it, and the port must precede the two variables that
    // take their URLs from it. Destruction runs in reverse, so the overrides go before what they
    // refer to.
    std::shared_ptr<testsupport::RecordingAnalytics> analytics = std::make_shared<testsupport::RecordingAnalytics>();
    testsupport::UseBackend<engine::AnalyticsService> useAnalytics{analytics};
    testsupport::UseBackend<engine::EngagementService> useEngagement{std::make_shared<testsupport::RecordingEngagement>()};
    testsupport::RefusingPort nowhere;
    testsupport::ScopedEnv serverUrl{"PRANKELS_SERVER_URL", nowhere.Url("/api")};
    testsupport::ScopedEnv connectivity{"PRANKELS_CONNECTIVITY_URL", nowhere.Url("/")};

    // Plain pointers to objects the engine or the content owns, filled in by the constructor body.
    CharacterCustomizationView* booth = nullptr;
    Player* player = nullptr;
    CharacterCustomization* rig = nullptr;
    CharacterDefinition* look = nullptr;
    Currency* coins = nullptr;
    Currency* gems = nullptr;
};

TEST_F(BoothTest, AnOwnedEntryIsWornAndSavedWhileOneNotOwnedIsOnlyShownWithItsPrice) {
    OpenClothing();
    ASSERT_EQ(booth->SelectedSlotButton()->Slot(), ItemSlot("Hat"));  // clothing opens on its first slot
    StoreItem* cap = Entry("Cap");
    Tap(cap);
    EXPECT_EQ(Worn("Hat"), Item("hats/Cap"));
    EXPECT_TRUE(Has(SavedLook(), "cap"));
    EXPECT_FALSE(BuyShown());
    EXPECT_TRUE(Checked(cap));

    // From here the rig and the look disagree: the rig has the top hat while the look still holds
    // the cap.
    Tap(Entry("TopHat"));
    EXPECT_EQ(Worn("Hat"), Item("hats/TopHat"));
    EXPECT_TRUE(Has(SavedLook(), "cap"));
    EXPECT_FALSE(Has(SavedLook(), "tophat"));
    ASSERT_TRUE(BuyShown());
    EXPECT_EQ(TextOf("BoothItems/Buy/Label"), "Buy");
    EXPECT_EQ(TextOf("BoothItems/Buy/Price/Amount"), "250");
    EXPECT_TRUE(Checked(cap));  // the mark stays on what the look wears
    EXPECT_FALSE(Checked(Entry("TopHat")));
}

TEST_F(BoothTest, BuyingThePreviewedItemPaysWearsAndSavesItOnce) {
    coins->Set(300);
    OpenClothing();
    // Several previews before the purchase listen to the buy button only once.
    Tap(Entry("TopHat"));
    Tap(Entry("Crown"));
    Tap(Entry("TopHat"));
    const size_t before = SentCount();
    TapBuy();
    // The second tap must find nothing left to buy. The single purchase event checked below shows
    // this, and it would also reveal a listener added once per preview.
    TapBuy();
    // 300 coins less the top hat's price of 250.
    EXPECT_EQ(coins->Value(), 50);
    EXPECT_TRUE(Item("hats/TopHat")->Owned());
    EXPECT_EQ(Worn("Hat"), Item("hats/TopHat"));
    EXPECT_TRUE(Has(SavedLook(), "tophat"));
    EXPECT_FALSE(BuyShown());
    EXPECT_TRUE(Checked(Entry("TopHat")));
    EXPECT_FALSE(Checked(Entry("Cap")));
    // The event carries the item's readable name in lower case, "top hat", and not its id
    // "tophat".
    EXPECT_EQ(SentSince(before, "purchase skin"), std::vector<std::string>{"purchase skin|tiertwo|top hat"});
    EXPECT_EQ(SentSince(before, "customize skin"), std::vector<std::string>{"customize skin|hat|top hat"});

    // Not enough money: nothing is paid, the preview and the button stay.
    SCOPED_TRACE("too dear");
    booth->SelectSlot(booth->ClothingOptions()[2]);  // shoes
    Tap(Entry("Boots"));
    TapBuy();
    // Gems were never raised in this test, so zero is the untouched balance.
    EXPECT_EQ(gems->Value(), 0);
    EXPECT_FALSE(Item("shoes/Boots")->Owned());
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(Worn("Shoes"), Item("shoes/Boots"));
}

TEST_F(BoothTest, BackFromTheItemsDropsPreviewsAndBackFromTheCategoriesReleasesThePlayerAndSaves) {
    std::vector<bool> controls;
    // The callback writes into the vector by reference; the subscription is declared after the
    // vector, so it is destroyed first.
    engine::Subscription shown = dynamic_cast<BaseMovement*>(player->GetMovement())->Transitioning.Subscribe([&](bool on) { controls.push_back(on); });
    Open();
    EXPECT_EQ(controls, std::vector<bool>{false});  // walked onto the stand and held there
    EXPECT_EQ(Ui("BoothFrame/Back/Icon")->GetComponent<engine::Image>()->sprite(), "ui/exit");
    booth->SelectClothing();
    StepSeconds(0.5);
    EXPECT_EQ(Ui("BoothFrame/Back/Icon")->GetComponent<engine::Image>()->sprite(), "ui/arrow_back");
    Tap(Entry("TopHat"));
    ASSERT_EQ(Worn("Hat"), Item("hats/TopHat"));

    Back();
    EXPECT_TRUE(Visible("BoothCategories"));
    EXPECT_EQ(Worn("Hat"), nullptr);  // the committed look has no hat
    // Still a single value: going back to the categories must not release the player. Only the
    // second step back adds the true.
    EXPECT_EQ(controls, std::vector<bool>{false});
    EXPECT_EQ(Ui("BoothFrame/Back/Icon")->GetComponent<engine::Image>()->sprite(), "ui/exit");

    Back();
    EXPECT_EQ(controls, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Visible("BoothCategories"));
    EXPECT_TRUE(UIManager::Instance->ViewIsVisible(engine::ContentStore::Instance().LoadAsset<ViewConfig>("views/ZoneHud")));
    auto* label = Root("Customization Booth")->transform()->Find("Label")->gameObject()->GetComponent<engine::Animator>();
    EXPECT_TRUE(label->GetBool("Show"));
    GameData saved;
    // Reads the stored text and parses it, so the comparison below proves that leaving the booth
    // wrote the look out and did not merely update it in memory.
    ASSERT_TRUE(engine::FromJson(StoredOnDisk(GamePersistence::kGameDataKey), saved));
    EXPECT_EQ(saved.PlayerCustomizationData->equippedItems, SavedLook());
}

TEST_F(BoothTest, TheBoothsSignIsNotDrawnWhileTheBoothIsOpenAndFadesBackWhenThePlayerLeaves) {
    engine::GameObject* sign = Root("Customization Booth")->transform()->Find("Label/Text")->gameObject();
    auto* label = Root("Customization Booth")->GetComponent<TransitionWorldUi>();
    // The sign is brought to full opacity first; otherwise a zero after opening could just mean
    // that it had never been shown.
    label->Show();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(sign), 1.0f);

    Open();
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(sign), 0.0f);
    booth->SelectClothing();
    StepSeconds(0.5);
    Back();
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(sign), 0.0f) << "still in the booth";

    // Calls the view directly because Back() also steps half a second, which would run past the
    // fade. Three frames land partway through it, where the alpha lies strictly between 0 and 1.
    booth->OnBackButtonClick();
    Step(3);
    const float fadingIn = engine::CanvasGroup::EffectiveAlpha(sign);
    EXPECT_GT(fadingIn, 0.0f);
    EXPECT_LT(fadingIn, 1.0f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(sign), 1.0f);
}

TEST_F(BoothTest, EntriesListOwnedFirstEachByDescendingNameAndTheRemoveEntryIsCheckedOnAnEmptySlot) {
    struct Case {
        size_t slot;
        std::vector<std::string> names;
        bool remove;
    };
    // For hats, Cap is owned and comes first; TopHat and Crown are not, and T sorts ahead of C
    // when descending. Of these three slots only the hat can be emptied, so only it has the remove
    // entry.
    const std::vector<Case> cases = {
        {0, {"Cap", "TopHat", "Crown"}, true},
        {1, {"Tee", "Hoodie"}, false},
        {2, {"Trainers", "Boots"}, false},
    };
    OpenClothing();
    // A list taller than its view, scrolled away: each slot starts at the top again.
    Ui("BoothItems/Entries")->GetComponent<engine::RectTransform>()->SetSizeDelta({720, 100});
    auto* scroll = Ui("BoothItems/Entries")->GetComponent<engine::ScrollRect>();
    for (const Case& c : cases) {
        // Zero is the bottom of the list and 1 the top. Scrolling down again before each selection
        // makes every slot prove its own reset.
        scroll->SetNormalizedPosition({0.0f, 0.0f});
        booth->SelectSlot(booth->ClothingOptions()[c.slot]);
        EXPECT_EQ(EntryNames(), c.names) << c.slot;
        EXPECT_EQ(RemoveEntry()->gameObject()->activeSelf(), c.remove) << c.slot;
        EXPECT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << c.slot;
    }
    // The hidden override form is listed but not shown.
    booth->SelectBody();
    booth->SelectSlot(booth->BodyOptions()[0]);
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"ShortHair", "Mohawk"}));

    booth->SelectClothing();
    EXPECT_TRUE(Checked(RemoveEntry()));  // no hat yet
    Tap(Entry("Cap"));
    EXPECT_FALSE(Checked(RemoveEntry()));
    // Taken after the cap has been put on, so the event for wearing it does not count against the
    // removal.
    const size_t before = SentCount();
    Tap(RemoveEntry());
    EXPECT_EQ(Worn("Hat"), nullptr);
    EXPECT_FALSE(Has(SavedLook(), "cap"));
    EXPECT_TRUE(Checked(RemoveEntry()));
    EXPECT_FALSE(Checked(Entry("Cap")));
    EXPECT_EQ(SentCount(), before);  // a removal reports nothing
}

TEST_F(BoothTest, TheColourGroupsShowEveryPickableOptionAndCommitAColourWhateverItsOwnership) {
    // Empties the slot before opening, so that the booth has to fill it in itself.
    look->RemoveOption(ColorSlot("HairColor"));
    Open();
    booth->SelectBody();
    StepSeconds(0.5);
    EXPECT_EQ(booth->SelectedSlotButton(), Ui("BoothItems/Slots/Colors")->GetComponent<StoreSlotButton>());
    EXPECT_EQ(Worn("Hat"), nullptr);
    ASSERT_EQ(booth->ColorOptionGroups().Count(), 3u);
    // The slot the look left empty got one of its options, and the save has it.
    CustomizationOption* drawn = look->GetOption(ColorSlot("HairColor"));
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(Has(SavedLook(), drawn->ID()));
    const char* headers[] = {"Skin Colour", "Hair Colour", "Shirt Colour"};  // the slots' names, for people
    for (size_t i = 0; i < 3; ++i) {
        ColorOptionGroup* group = booth->ColorOptionGroups().At(i);
        EXPECT_TRUE(group->gameObject()->activeSelf());
        EXPECT_EQ(group->transform()->Find("Header/Label")->gameObject()->GetComponent<engine::Text>()->text(), headers[i]);
        size_t shown = 0;
        // Counts active swatches only, since the group's button list may be longer than the number
        // of options it currently shows. The total must match what the item manager lists for that
        // slot.
        for (size_t s = 0; s < group->ColorButtons().Count(); ++s) shown += group->ColorButtons().At(s)->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, ItemManager::Instance->GetOptionsForSlot(group->Slot()).size()) << group->Slot()->name();
    }
    // A colour nobody bought is worn and saved at once, and nothing is offered for sale.
    CustomizationOption* green = NotOwned("HairGreen");
    // Group 1 is the hair colour, as the order of the headers above shows. The swatch is found by
    // the option bound to it, not by position.
    const auto& swatches = booth->ColorOptionGroups().At(1)->ColorButtons();
    for (size_t i = 0; i < swatches.Count(); ++i) {
        if (swatches.At(i)->Option() == green) swatches.At(i)->Select();
    }
    EXPECT_EQ(look->GetOption(ColorSlot("HairColor")), green);
    EXPECT_TRUE(Has(SavedLook(), "hairgreen"));
    EXPECT_FALSE(BuyShown());

    // Leaving puts the hat the colours took off back on: the committed look.
    Back();
    Back();
    EXPECT_EQ(look->GetOption(ColorSlot("HairColor")), green);
}

TEST_F(BoothTest, AnOptionListedAsAnEntryNeverOffersAPurchase) {
    OpenClothing();
    // Brings the buy button up first, so that its absence after the colour is tapped is a real
    // change. It also leaves the hat's price of 250 in the label, which shows below that the
    // button was not bound again.
    Tap(Entry("TopHat"));
    ASSERT_TRUE(BuyShown());
    NotOwned("HairGreen");
    booth->SetAndBindItems(ColorSlot("HairColor"));
    StoreItem* green = Entry("HairGreen");
    Tap(green);
    EXPECT_FALSE(BuyShown());
    EXPECT_FALSE(Visible("BoothItems/Achievements"));
    EXPECT_EQ(TextOf("BoothItems/Buy/Price/Amount"), "250");  // still the hat's price: never bound to nothing
    EXPECT_EQ(look->GetOption(ColorSlot("HairColor"))->name(), "HairGreen");
}

TEST_F(BoothTest, TheAnalyticsNameTheSlotAndTheEntryOrARemoval) {
    struct Case {
        const char* key;
        const char* gameItem;
    };
    // The middle part is the slot's name and the last part the item's display name, so the asset
    // Cap is reported as "red cap". With no object the slot part stays empty.
    const std::vector<Case> cases = {
        {"items/hats/Cap", "customize skin|hat|red cap"},
        {"items/tops/Hoodie", "customize skin|top|hoodie"},
        {"options/SkinDark", "customize skin|skin colour|dark"},
        {"", "customize skin||removed"},
    };
    Open();
    for (const Case& c : cases) {
        const size_t before = SentCount();
        // An empty key stands for null, which AddItem treats as a removal. Called this way a
        // removal does send an event, unlike a tap on the remove entry, which sends none.
        booth->AddItem(*c.key ? Asset<CustomizationObject>(c.key) : nullptr, true);
        const auto sent = analytics->Sent("interaction_event");
        ASSERT_EQ(sent.size(), before + 1) << c.gameItem;
        EXPECT_EQ(sent.back().value("interaction", ""), "customize skin");
        EXPECT_EQ(sent.back().value("game_item", ""), c.gameItem);
        EXPECT_EQ(sent.back().value("content_type", ""), c.gameItem);
        EXPECT_EQ(sent.back().value("content_title", ""), std::string("quorble prankels brinmoor|") + c.gameItem);
    }
}

TEST_F(BoothTest, ReopeningACategoryRebindsThePooledSlotButtons) {
    Open();
    booth->SelectBody();
    ASSERT_EQ(booth->BodyOptions()[0].Button.Get(), booth->SlotButtons().At(0));
    Back();
    booth->SelectClothing();
    // The same button object served the hair slot a moment ago, so any listener left from then
    // would still be attached to it.
    StoreSlotButton* first = booth->SlotButtons().At(0);
    // Moves the selection to the shoes first, so that the tap on the first button has to change
    // something.
    booth->SlotButtons().At(2)->Button()->onClick.Invoke();
    EXPECT_EQ(booth->SelectedSlotButton(), booth->SlotButtons().At(2));
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Trainers", "Boots"}));
    // The button the hair used is the hat's now, and only the hat's selection runs.
    first->Button()->onClick.Invoke();
    EXPECT_EQ(booth->SelectedSlotButton()->Slot(), ItemSlot("Hat"));
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Cap", "TopHat", "Crown"}));
    // Matches the three clothing slots, so reopening reused the buttons and did not add new ones.
    EXPECT_EQ(booth->SlotButtons().Count(), 3u);
}

TEST_F(BoothTest, TheHintShowsHalfASecondIntoTheFirstVisitOnly) {
    auto* hint = engine::ContentStore::Instance().LoadAsset<ViewConfig>("views/MessageView");
    booth->EnterShop();
    // The two checks fall at 0.45 and 0.55 seconds, a small margin on either side of the half
    // second.
    StepSeconds(0.45);
    EXPECT_FALSE(UIManager::Instance->ViewIsVisible(hint));
    StepSeconds(0.1);
    EXPECT_TRUE(UIManager::Instance->ViewIsVisible(hint));
    EXPECT_TRUE(Flag<BoolGameFlag>("BoothTipSeen")->Value());
    UIManager::Instance->HideView(hint);
    Back();
    booth->EnterShop();
    // Twice the delay of the first visit, so a hint that was merely late would still be caught.
    StepSeconds(1.0);
    EXPECT_FALSE(UIManager::Instance->ViewIsVisible(hint));
}

TEST_F(BoothTest, WithoutAColourSlotTheBoothDoesNotOpen) {
    // Overwrites the view's serialized list with an empty one. The log capture has to exist before
    // the booth is entered, or the error would be missed.
    testsupport::SetFields(*booth, {{"_colorOptions", json::array()}});
    engine::LogCapture log;
    booth->EnterShop();
    StepSeconds(1.0);
    EXPECT_TRUE(log.Contains("has no colour slot; it cannot open", spdlog::level::err));
    EXPECT_FALSE(Visible("BoothCategories"));
    EXPECT_TRUE(UIManager::Instance->ViewIsVisible(engine::ContentStore::Instance().LoadAsset<ViewConfig>("views/ZoneHud")));
}

TEST_F(BoothTest, AFirstVisitPutsTheStartingLookOnAndReportsEachEntryItApplies) {
    // Puts on something the starting look lacks, so the test also covers taking an item off. The
    // event count is taken afterwards to keep this step out of the report.
    look->SetItem(Item("hats/Cap"));
    const size_t before = SentCount();
    booth->FirstTimeEnter();
    StepSeconds(1.0);
    EXPECT_EQ(look->GetOption(ColorSlot("ShirtColor"))->name(), "ShirtBlue");
    EXPECT_EQ(look->GetItem(ItemSlot("Hat")), nullptr);  // the start wears no hat
    EXPECT_EQ(Worn("Hat"), nullptr);
    EXPECT_TRUE(Has(SavedLook(), "shirtblue"));
    // Three colours and three items; the hat's removal reports nothing.
    EXPECT_EQ(SentSince(before, "customize skin"),
              (std::vector<std::string>{"customize skin|skin colour|light", "customize skin|hair colour|brown", "customize skin|shirt colour|blue",
                                        "customize skin|hair|short hair", "customize skin|top|t-shirt", "customize skin|shoes|trainers"}));
    EXPECT_TRUE(Visible("BoothCategories"));
}

/// The crown, locked behind its flag, and free: owned from the first bind.
class LockedBoothTest : public BoothTest {
protected:
    // The lambda runs inside the base constructor, before this class is fully built, so it may use
    // only static helpers such as Item().
    LockedBoothTest() : BoothTest([] { testsupport::SetFields(*Item("hats/Crown"), {{"CurrencyType", "Free"}}); }) {}
};

TEST_F(BoothTest, ALockedEntryShowsItsLockAndTheAchievementsPanelAndIsNeverForSale) {
    // Both balances are set high so that a missing buy button cannot be put down to lack of money.
    coins->Set(1000);
    gems->Set(1000);
    OpenClothing();
    StoreItem* crown = Entry("Crown");
    EXPECT_TRUE(crown->gameObject()->transform()->Find("Lock")->gameObject()->activeSelf());
    EXPECT_FALSE(crown->gameObject()->transform()->Find("Price")->gameObject()->activeSelf());
    Tap(crown);
    EXPECT_TRUE(Visible("BoothItems/Achievements"));
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(Worn("Hat"), Item("hats/Crown"));  // shown on the player only
    EXPECT_FALSE(Has(SavedLook(), "crown"));
    Tap(Entry("Cap"));
    EXPECT_FALSE(Visible("BoothItems/Achievements"));
}

TEST_F(LockedBoothTest, ALockedFreeEntryIsOwnedSoChoosingItWearsAndSavesIt) {
    OpenClothing();
    // Being free moves Crown from last place to first: it joins Cap in the owned group, where "Cr"
    // sorts ahead of "Ca" when descending, and TopHat is left as the only unowned entry.
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Crown", "Cap", "TopHat"}));  // owned first
    Tap(Entry("Crown"));
    // Lock and ownership are separate: the panel still appears for the locked entry, yet the item
    // is committed to the look because it is owned.
    EXPECT_TRUE(Visible("BoothItems/Achievements"));
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(Worn("Hat"), Item("hats/Crown"));
    EXPECT_TRUE(Has(SavedLook(), "crown"));
}

}  // namespace
}  // namespace game
