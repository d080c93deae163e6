/*
 * Draws one menu entry and keeps it in step with the other buttons. Bind stores the entry, slot,
 * look and action, then draws them. A click runs the action first and then raises the shared
 * ItemSelected, so the enabled buttons that hear it read the look as the action left it.
 */
#include "progression/customization/StoreItem.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"
#include "progression/customization/EntrySlot.h"
#include "progression/quest_views/ViewParts.h"

namespace game {

ENGINE_COMPONENT(StoreItem);

using viewparts::SetShown;

// While disabled the button hears no selections, so its colour and check mark can be out of date
// until the next Bind or selection.
void StoreItem::OnEnable() {
    _selected = ItemSelected.Subscribe(this, [this](StoreItem* chosen) { SetSelected(chosen); });
}

void StoreItem::OnDisable() { _selected = {}; }

void StoreItem::Bind(CustomizationObject* entry, SlotType* slot, CharacterDefinition* look, Action action) {
    _item = entry;
    _slotType = slot;
    _character = look;
    _action = std::move(action);
    SetButtonColor(_baseColor);
    if (engine::Button* button = _button.Get()) {
        button->onClick.RemoveAllListeners();
        // Without the removal above, a button bound twice would run Click twice for one press.
        button->onClick.AddListener(this, [this] { Click(); });
    }
    SetShown(_lockIcon.Get(), false);
    ShowPrice(nullptr);
    // Equipped reads the entry, slot and look, so they must be stored before this. The remove
    // choice ends after it and keeps whatever picture it had.
    ShowCheckMark();
    if (!entry) return;

    engine::Image* picture = _previewImage.Get();
    if (!entry->ItemThumbnail().empty()) {
        if (picture) picture->SetSprite(entry->ItemThumbnail());
        if (entry->Locked()) {
            SetButtonColor(_lockedColor);
            SetShown(_lockIcon.Get(), true);
        }
        if (ShowsPrice(*entry, true)) ShowPrice(entry);
        return;
    }
    // The entry's own slot comes first, and the slot passed in serves only when it has none.
    const SlotType* own = EntrySlot(*entry);
    if (!own) own = slot;
    if (picture) picture->SetSprite(own ? own->DefaultThumbnail() : std::string());
    // Without a picture of its own only an item says what it costs, lock or not.
    if (dynamic_cast<CustomizationOption*>(entry)) return;
    if (ShowsPrice(*entry, false)) ShowPrice(entry);
}

// For an unowned, locked item with a price and no hidden cost, this is false when lockMatters is
// set (it has a thumbnail) and true otherwise.
bool StoreItem::ShowsPrice(const CustomizationObject& entry, bool lockMatters) const {
    if (entry.HideCost() || entry.Owned() || (lockMatters && entry.Locked())) return false;
    return entry.HasPrice();
}

// Cost must not be null for an entry passed here, so Bind asks ShowsPrice first. Null hides the
// label.
void StoreItem::ShowPrice(const CustomizationObject* entry) {
    CurrencyElement* price = _currencyElement.Get();
    SetShown(price, entry != nullptr);
    if (price && entry) price->Bind(*entry->Cost());
}

// Despite being const, this hides the price label for the remove choice. Without a look the answer
// is false in both cases.
bool StoreItem::Equipped() const {
    const CharacterDefinition* look = _character.Get();
    CustomizationObject* entry = _item.Get();
    if (!entry) {
        SetShown(_currencyElement.Get(), false);
        auto* slot = dynamic_cast<const ItemSlotType*>(_slotType.Get());
        return look && !look->GetItem(slot);
    }
    if (!look) return false;
    if (auto* item = dynamic_cast<CustomizationItem*>(entry)) return look->GetItem(item->SlotType()) == item;
    if (auto* option = dynamic_cast<CustomizationOption*>(entry)) return look->GetOption(option->SlotType()) == option;
    return false;
}

// The locked colour wins even when this button is the chosen one. If an unowned hat is chosen, the
// highlight moves to it but the check mark stays on the hat being worn. A null choice clears the
// highlight and updates the check mark.
void StoreItem::SetSelected(StoreItem* chosen) {
    CustomizationObject* entry = _item.Get();
    if (entry && entry->Locked()) {
        SetButtonColor(_lockedColor);
    } else {
        SetButtonColor(chosen == this ? _selectedColor : _baseColor);
    }
    CustomizationObject* chosenEntry = chosen ? chosen->Item() : nullptr;
    // A preview of an entry not owned changes nothing that is worn.
    if (!chosenEntry || chosenEntry->Owned()) ShowCheckMark();
}

// Moves the highlight without running the action, so the look is not changed from here.
void StoreItem::Ping() { ItemSelected(this); }

void StoreItem::Refresh() {
    if (CurrencyElement* price = _currencyElement.Get()) price->Refresh();
}

void StoreItem::Click() {
    CustomizationObject* entry = _item.Get();
    // The remove choice has no entry, so preview is false and the removal counts as a real change.
    if (_action) _action(entry, entry && !entry->Owned());
    ItemSelected(this);
}

void StoreItem::ShowCheckMark() {
    if (engine::GameObject* check = _checkMark.Get()) check->SetActive(Equipped());
}

void StoreItem::SetButtonColor(const engine::Color& color) {
    if (engine::Image* image = _buttonImage.Get()) image->SetColor(color);
}

}  // namespace game
