/*
 * Runs the customization booth: the player steps into its trigger, enters, picks a category and
 * then a slot, and tries on, buys or removes entries. Clicks on store buttons come back through
 * the action from AddItemAction, which changes the player's look and the rig together. A preview
 * of an item touches the rig alone, so rebuilding the rig from the look undoes it, and the screens
 * rely on that when slots change or the back button is pressed. Buttons are pooled and rebound
 * each time a list opens. Leaving from the category menu hands control back to the player and
 * saves the game.
 */
#include "progression/customization/CharacterCustomizationView.h"

#include "core/analytics/AnalyticsEvent.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/AnalyticsParam.h"
#include "core/game/PlayerTag.h"
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/TextCollation.h"
#include "flow/ui/UIManager.h"
#include "progression/customization/CurrencyType.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"
#include "progression/customization/EntrySlot.h"
#include "progression/customization/ItemManager.h"
#include "progression/quest_views/ViewParts.h"
#include "world/character/BaseMovement.h"
#include "world/character/Player.h"

namespace game {

ENGINE_COMPONENT(CharacterCustomizationView);

namespace {

using viewparts::SetShown;

/// Owned entries first, then the rest, each in descending name order.
std::vector<CustomizationObject*> ListOrder(std::vector<CustomizationObject*> entries) {
    std::vector<CustomizationObject*> owned;
    std::vector<CustomizationObject*> others;
    for (CustomizationObject* entry : entries) (entry->Owned() ? owned : others).push_back(entry);
    const auto name = [](CustomizationObject* entry) -> std::string_view { return entry->name(); };
    engine::TextCollation::SortDescending(owned, name);
    engine::TextCollation::SortDescending(others, name);
    owned.insert(owned.end(), others.begin(), others.end());
    return owned;
}

}  // namespace

std::vector<CustomizationOption*> ColorOption::Options() const {
    ItemManager* manager = ItemManager::Instance.Get();
    if (!manager) return {};
    return manager->GetOptionsForSlot(_materialSlotType.Get());
}

void CharacterCustomizationView::Awake() {
    InteractionBehaviour::Awake();
    OnlyOnClick(_backButton.Get(), &CharacterCustomizationView::OnBackButtonClick);
    // The button stands for the first colour slot, yet clicking it opens the groups of all colour
    // slots.
    if (StoreSlotButton* colors = _colorButton.Get(); colors && !_colorOptions.empty()) {
        colors->Bind(_colorOptions.front()._materialSlotType.Get(), [this] { SelectColor(); });
    }
    OnlyOnClick(_bodyCategoryButton.Get(), &CharacterCustomizationView::SelectBody);
    OnlyOnClick(_clothingCategoryButton.Get(), &CharacterCustomizationView::SelectClothing);
    FindPlayer();
    ShowAchievements(false);
}

void CharacterCustomizationView::OnlyOnClick(engine::Button* button, void (CharacterCustomizationView::*step)()) {
    if (!button) return;
    // Clears listeners attached elsewhere too, so the given step is the only reaction to a click.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, [this, step] { (this->*step)(); });
}

// Fills only the references that are still empty, so ones already assigned are kept and a later
// call can complete a partial search.
void CharacterCustomizationView::FindPlayer() {
    Player* player = engine::FindObjectOfType<Player>();
    if (!player) return;
    if (!_characterBaseMovement) _characterBaseMovement = dynamic_cast<BaseMovement*>(player->GetMovement());
    if (!_characterCustomization) _characterCustomization = player->gameObject()->GetComponentInChildren<CharacterCustomization>(true);
    // Depends on the rig found just above: without an assigned look, the booth edits the very look
    // the rig wears.
    if (!_characterDefinition) {
        if (CharacterCustomization* rig = _characterCustomization.Get()) _characterDefinition = rig->GetCharacterDefinition();
    }
}

void CharacterCustomizationView::OnEnable() {
    // The event belongs to the StoreItem class, so one subscription also covers pooled buttons
    // created later.
    _itemSelected = StoreItem::ItemSelected.Subscribe(this, [this](StoreItem* button) { OnItemSelected(button); });
}

void CharacterCustomizationView::OnDisable() {
    _itemSelected.Reset();
    // OnItemSelected subscribes again when it next selects something for sale, because the
    // subscription is then inactive.
    _purchased.Reset();
}

void CharacterCustomizationView::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) AddInteraction();
}

void CharacterCustomizationView::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) RemoveInteraction();
}

bool CharacterCustomizationView::CanOpen() {
    // Found again when missing: the player may have come into the scene after the booth woke.
    if (!_characterBaseMovement) FindPlayer();
    if (_colorOptions.empty()) {
        engine::Log::Error("The booth '{}' has no colour slot; it cannot open", gameObject()->Path());
        return false;
    }
    if (!_characterBaseMovement) {
        engine::Log::Error("The booth '{}' found no player mover to walk onto its stand; it cannot open", gameObject()->Path());
        return false;
    }
    return true;
}

void CharacterCustomizationView::EnterShop() {
    // Also guarantees that _characterBaseMovement is set, which the walk to the stand below uses
    // without a check.
    if (!CanOpen()) return;
    if (TransitionWorldUi* label = _worldUi.Get()) label->Hide();
    _characterBaseMovement->MoveTransition(_targetLocation.Get());
    _cameraManager.Reset();
    _cameraManager.SetCamera();
    if (UIView* categories = _categoryMenu.Get()) categories->SetView();
    SetBackIcon(_exitIcon);
    // The tooltip waits in a routine so that entering the shop does not block on the delay.
    StartRoutine(ToolTipAfterDelay());
}

engine::Routine CharacterCustomizationView::ToolTipAfterDelay() {
    co_await engine::Wait::Seconds(kToolTipDelay);
    ShowToolTip();
}

void CharacterCustomizationView::ShowToolTip() {
    if (_toolTip) _toolTip->Show();
}

void CharacterCustomizationView::FirstTimeEnter() {
    // The starting look is applied before the shop opens, so the player first sees the character
    // already dressed in it.
    RandomizeCharacter();
    EnterShop();
}

// Draws nothing at random itself: it copies the entries of the default definition into the
// player's look and rig, going through AddItem and RemoveItem without preview.
void CharacterCustomizationView::RandomizeCharacter() {
    CharacterDefinition* start = _defaultCharacterDefinition.Get();
    if (!start) {
        engine::Log::Error("The booth '{}' has no starting look", gameObject()->Path());
        return;
    }
    // Copies: applying the entries rewrites the player's look, which may be this very asset.
    const std::vector<CharacterOption> options = start->Options();
    const std::vector<CharacterItem> items = start->Items();
    const auto apply = [this](CustomizationObject* entry, SlotType* slot) {
        if (entry) {
            AddItem(entry, false);
        } else {
            // Acts on item slots only. An empty option entry names a material slot, which
            // RemoveItem ignores, so the look keeps its present option there.
            RemoveItem(slot, false);
        }
    };
    // Options go first so that items attached afterwards are painted with the starting colours at
    // once.
    for (const CharacterOption& entry : options) apply(entry.Option.Get(), entry.SlotType.Get());
    for (const CharacterItem& entry : items) apply(entry.Item.Get(), entry.SlotType.Get());
}

void CharacterCustomizationView::SelectBody() {
    if (UIView* items = _itemsMenu.Get()) items->SetView();
    // Must come before SetAndBindSlotMenu, which opens the first slot by itself when the colour
    // button is hidden. Here the colour page is opened instead.
    SetShown(_colorButton.Get(), true);
    SetAndBindSlotMenu(_bodyOptions);
    SelectColor();
}

void CharacterCustomizationView::SelectClothing() {
    if (UIView* items = _itemsMenu.Get()) items->SetView();
    // Hiding the button makes SetAndBindSlotMenu open the first clothing slot, so the page does
    // not start empty.
    SetShown(_colorButton.Get(), false);
    SetAndBindSlotMenu(_clothingOptions);
}

// Each click keeps a reference to the options list, so the list must outlive the bindings and must
// not shrink while the menu is in use.
void CharacterCustomizationView::SetAndBindSlotMenu(std::vector<SlotOption>& options) {
    SetBackIcon(_arrowIcon);
    // Hiding all first clears leftovers: after a menu of five slots, one of three reuses buttons 0
    // to 2 and leaves the other two hidden.
    _slotButtons.HideAll();
    for (size_t i = 0; i < options.size(); ++i) {
        StoreSlotButton* button = _slotButtons.Take(i, _slotButtonTemplate, _slotMenu.Get());
        if (!button) return;
        options[i].Button = button;
        SetShown(button, true);
        // Pooled buttons are rebound on every opening, so the click must name this list's slot.
        button->Bind(options[i].SlotType.Get(), [this, &options, i] { SelectSlot(options[i]); });
        if (i == 0 && IsHidden(_colorButton.Get())) SelectSlot(options[0]);
    }
}

void CharacterCustomizationView::SelectSlot(SlotOption& option) {
    SelectSlotButton(option.Button.Get());
    ShowPurchaseButton(false);
    _cameraManager.SetCamera(option.VirtualCamera.Get());
    // Rebuilding from the look drops items previewed in the slot left behind. It has to precede
    // SetAndBindItems, whose own preview removal would otherwise be undone.
    UpdateCharacter();
    SetAndBindItems(option.SlotType.Get());
}

void CharacterCustomizationView::SetAndBindItems(SlotType* slot) {
    SetShown(_colorContainer.Get(), false);
    SetShown(_itemContainer.Get(), true);
    SetShown(_scrollRect.Get(), true);
    if (auto* itemSlot = dynamic_cast<ItemSlotType*>(slot); itemSlot && itemSlot->SlotOverride()) {
        // Takes off the item that covers this slot, so entries are seen in full form. As a preview
        // it leaves the look alone, and the next rebuild puts the item back.
        RemoveItem(itemSlot->SlotOverride(), true);
    }
    ItemManager* manager = ItemManager::Instance.Get();
    const std::vector<CustomizationObject*> entries = ListOrder(manager ? manager->GetObjectsForSlot(slot) : std::vector<CustomizationObject*>{});
    _itemButtons.HideAll();
    CharacterDefinition* look = _characterDefinition.Get();
    for (size_t i = 0; i < entries.size(); ++i) {
        StoreItem* button = _itemButtons.Take(i, _itemButtonTemplate, _itemContainer.Get());
        if (!button) break;
        button->Bind(entries[i], slot, look, AddItemAction());
        // Entries with the Hidden currency type still take up a pooled button, which keeps button
        // and entry indices equal, but they are not shown.
        SetShown(button, entries[i]->CurrencyType() != CurrencyType::Hidden);
        button->Refresh();
    }
    SetRemoveButton(slot);
    // Needs the final visibility of all buttons, the remove button included, to measure the
    // content.
    Relayout();
}

void CharacterCustomizationView::SetRemoveButton(SlotType* slot) {
    StoreItem* remove = _removeButton.Get();
    if (!remove) return;
    auto* itemSlot = dynamic_cast<ItemSlotType*>(slot);
    // The cast fails for material slots, so colours never offer removal; item slots offer it only
    // if they allow it.
    const bool shown = itemSlot && itemSlot->CanRemove();
    SetShown(remove, shown);
    if (!shown) return;
    remove->Bind(nullptr, slot, _characterDefinition.Get(), [this](CustomizationObject*, bool preview) {
        StoreSlotButton* selected = _selectedSlotButton.Get();
        // The slot is read at click time from the selected slot button. With nothing selected,
        // null is passed and RemoveItem does nothing.
        RemoveItem(selected ? selected->Slot() : nullptr, preview);
    });
}

void CharacterCustomizationView::SelectColor() {
    SelectSlotButton(_colorButton.Get());
    _cameraManager.SetCamera(_colorCamera.Get());
    SetAndBindColorGroups();
}

void CharacterCustomizationView::SetAndBindColorGroups() {
    SetShown(_colorContainer.Get(), true);
    SetShown(_itemContainer.Get(), false);
    SetShown(_scrollRect.Get(), false);
    ShowPurchaseButton(false);
    ShowAchievements(false);
    // The hat comes off the rig only, so it does not cover what is being coloured; the look still
    // holds it.
    RemoveItem(_hatSlot.Get(), true);
    _itemButtons.HideAll();
    _colorOptionGroups.HideAll();
    _cameraManager.SetCamera(_colorCamera.Get());
    for (size_t i = 0; i < _colorOptions.size(); ++i) {
        ColorOptionGroup* group = _colorOptionGroups.Take(i, _colorGroupTemplate, _colorContainer.Get());
        if (!group) return;
        const bool set = group->Set(_colorOptions[i]._materialSlotType.Get(), AddItemAction(), _characterDefinition.Get());
        // A group that cannot be set up ends the list: it and the groups after it stay hidden.
        if (!set) return;
        SetShown(group, true);
    }
}

// Applies an entry to the look, unless it is an item being previewed, and to the rig, then reports
// it. The report is sent for previews as well.
void CharacterCustomizationView::AddItem(CustomizationObject* entry, bool preview) {
    CharacterDefinition* look = _characterDefinition.Get();
    CharacterCustomization* rig = _characterCustomization.Get();
    if (auto* item = dynamic_cast<CustomizationItem*>(entry)) {
        if (!preview && look) look->SetItem(item);
        if (rig) rig->AddItem(item);
        // Removing the overriding item makes the rig re-dress this slot, so the item just chosen
        // appears in full form. The look keeps the overriding item.
        if (ItemSlotType* slot = item->SlotType(); slot && slot->SlotOverride()) RemoveItem(slot->SlotOverride(), true);
    } else if (auto* option = dynamic_cast<CustomizationOption*>(entry)) {
        if (!preview && look) look->SetOption(option);
        // The rig writes the option into the look too: a colour is committed even from a swatch.
        if (rig) rig->UpdateMaterial(option, false);
    }
    const SlotType* slot = entry ? EntrySlot(*entry) : nullptr;
    // Builds three fields parted by bars: the interaction constant, the slot name and the entry's
    // name. A slot Hat with an entry Cap ends in |Hat|Cap; a null entry ends in ||removed.
    const std::string text = std::string(kAnalyticsInteraction) + "|" + (slot ? slot->name() : std::string()) + "|" +
                             (entry ? entry->DisplayName() : std::string("removed"));
    AnalyticsManager::UpdateParam(AnalyticsParam::Interaction, kAnalyticsInteraction);
    AnalyticsManager::UpdateParam(AnalyticsParam::ContentTitle, text);
    AnalyticsManager::UpdateParam(AnalyticsParam::ContentType, text);
    AnalyticsManager::UpdateParam(AnalyticsParam::GameItem, text);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get()) analytics->UpdateCurrencyParams();
    AnalyticsManager::TrackEvent(AnalyticsEvent::Interaction);
}

void CharacterCustomizationView::RemoveItem(SlotType* slot, bool preview) {
    auto* itemSlot = dynamic_cast<ItemSlotType*>(slot);
    // Null and material slots both fail the cast and are ignored, so callers can pass any slot
    // unchecked.
    if (!itemSlot) return;
    if (!preview) {
        if (CharacterDefinition* look = _characterDefinition.Get()) look->RemoveItem(itemSlot);
    }
    if (CharacterCustomization* rig = _characterCustomization.Get()) rig->RemoveItem(itemSlot);
}

void CharacterCustomizationView::OnItemSelected(StoreItem* button) {
    CustomizationObject* entry = button ? button->Item() : nullptr;
    _selectedItem = entry;
    const bool locked = entry && entry->Locked();
    // Only an item with a price can be bought; an option never shows "Buy".
    const bool forSale = entry && !locked && !entry->Owned() && entry->HasPrice();
    ShowPurchaseButton(forSale);
    ShowAchievements(locked);
    if (!entry) {
        _purchased.Reset();
        return;
    }
    if (!forSale) return;
    PurchaseButton* buy = _purchaseButton.Get();
    if (!buy) return;
    // Bound on every selection, so the purchase button always refers to the latest entry for sale.
    buy->Bind(entry);
    // Subscribing again on each selection is avoided; the one handler receives the bought entry as
    // its argument.
    if (!_purchased.IsActive()) {
        _purchased = buy->PurchasedCustomization.Subscribe(this, [this](CustomizationObject* bought) { UpdateItem(bought); });
    }
}

// Runs after a purchase. It looks for the pooled button holding the item, and if none does,
// nothing is put on.
void CharacterCustomizationView::UpdateItem(CustomizationObject* entry) {
    auto* item = dynamic_cast<CustomizationItem*>(entry);
    if (!item) return;
    for (size_t i = 0; i < _itemButtons.Count(); ++i) {
        StoreItem* button = _itemButtons.At(i);
        if (!button || button->Item() != item) continue;
        button->Bind(item, item->SlotType(), _characterDefinition.Get(), AddItemAction());
        // Without preview, so the bought item goes into the look and survives the next rebuild.
        AddItem(item, false);
        button->Ping();
        return;
    }
}

void CharacterCustomizationView::OnBackButtonClick() {
    UIView* items = _itemsMenu.Get();
    UIView* categories = _categoryMenu.Get();
    // Steps back one level at a time: from items to categories, and from categories out of the
    // shop. In any other state only the icon and the rebuild below apply.
    if (items && items->Active()) {
        if (categories) categories->SetView();
        _cameraManager.SetCamera();
    } else if (categories && categories->Active() && categories->IsVisible()) {
        if (BaseMovement* mover = _characterBaseMovement.Get()) mover->FinishTransition();
        _cameraManager.Reset();
        UpdateCharacter();
        if (UIManager* ui = UIManager::Instance.Get()) ui->SetDefaultView();
        if (TransitionWorldUi* label = _worldUi.Get()) label->Show();
        if (GamePersistence* persistence = GamePersistence::Instance.Get()) persistence->SaveGame();
    }
    // After going back from the items page the next press leaves the shop, hence the exit icon.
    SetBackIcon(_exitIcon);
    // Rebuilds from the look, so previewed items that were never committed disappear.
    UpdateCharacter();
}

void CharacterCustomizationView::SelectSlotButton(StoreSlotButton* button) {
    // Deselecting comes first so that choosing the same button twice leaves it selected.
    if (StoreSlotButton* previous = _selectedSlotButton.Get()) previous->Deselect();
    _selectedSlotButton = button;
    if (button) button->Select();
}

StoreItem::Action CharacterCustomizationView::AddItemAction() {
    // The action holds a pointer to this booth, so the booth must outlive the buttons bound with
    // it.
    return [this](CustomizationObject* entry, bool preview) { AddItem(entry, preview); };
}

void CharacterCustomizationView::SetBackIcon(const std::string& icon) {
    if (engine::Image* image = _backButtonImage.Get()) image->SetSprite(icon);
}

void CharacterCustomizationView::UpdateCharacter() {
    if (CharacterCustomization* rig = _characterCustomization.Get()) rig->UpdateCharacter();
}

void CharacterCustomizationView::ShowPurchaseButton(bool shown) { SetShown(_purchaseButton.Get(), shown); }

void CharacterCustomizationView::ShowAchievements(bool shown) {
    if (engine::GameObject* panel = _achievementsMessage.Get()) panel->SetActive(shown);
}

// A missing widget counts as hidden, so a booth without a colour button still opens the first slot
// of a menu.
bool CharacterCustomizationView::IsHidden(engine::Component* widget) { return !widget || !widget->gameObject()->activeSelf(); }

void CharacterCustomizationView::Relayout() {
    engine::Canvas::ForceUpdateCanvases();
    if (engine::ContentSizeFitter* fitter = _contentFitter.Get()) {
        if (auto* rect = fitter->gameObject()->GetComponent<engine::RectTransform>()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        }
    }
    // Set last, because a scroll position relative to the content only makes sense once the
    // content has its new size.
    if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetNormalizedPosition({1.0f, 1.0f});
}

}  // namespace game
