/*
 * Runs a dressing menu from trigger to back button. Awake hides the menu and builds the slot
 * buttons; a player entering the trigger supplies the mover and rig that later clicks work on.
 * Choosing a slot moves the camera and refills the entry and sub-slot buttons, and choosing a
 * sub-slot refills the same entry buttons with its own list. Entry clicks end in AddItem, which
 * passes the choice to the rig. The back button releases the mover, closes the menu and resets the
 * camera.
 */
#include "progression/customization/CharacterSelect.h"

#include "core/game/PlayerTag.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"
#include "progression/customization/EntrySlot.h"
#include "progression/quest_views/ViewParts.h"

namespace game {

ENGINE_COMPONENT(CharacterSelect);

using viewparts::SetShown;

void CharacterSelect::Awake() {
    if (engine::GameObject* menu = _customizationMenu.Get()) menu->SetActive(false);
    if (engine::Button* back = _backButton.Get()) {
        back->onClick.AddListener(this, [this] { OnBackButtonClick(); });
    } else {
        engine::Log::Error("Missing Backbutton ({})", gameObject()->Path());
    }
    // The check only logs, so the menu is still built when the content has faults.
    CheckOptions();
    MakeSlotButtons();
}

void CharacterSelect::CheckOptions() const {
    auto& content = engine::ContentStore::Instance();
    for (const auto& [key, entries] : _options) {
        // Keys are plain strings in the content, so existence is tested before loading.
        auto* slot = content.HasAsset(key) ? content.LoadAsset<SlotType>(key) : nullptr;
        if (!slot) {
            engine::Log::Error("The character select '{}' lists entries under '{}', which is no slot", gameObject()->Path(), key);
            continue;
        }
        for (const auto& entry : entries) {
            const CustomizationObject* object = entry.Get();
            // Null entries pass here unreported; SetAndBindItems logs them when their slot is
            // opened.
            if (object && EntrySlot(*object) != slot) {
                engine::Log::Error("The character select '{}' lists '{}' under the slot '{}', which is not its slot", gameObject()->Path(),
                                   object->Key(), key);
            }
        }
    }
}

void CharacterSelect::MakeSlotButtons() {
    // Counts pool positions apart from option indices, so an option without a slot leaves no gap.
    // If option 1 of three has no slot, options 0 and 2 take pool buttons 0 and 1, while their
    // clicks still pass 0 and 2.
    size_t made = 0;
    for (size_t i = 0; i < _storeOptions.size(); ++i) {
        StoreOption& option = _storeOptions[i];
        if (!option.SlotType) continue;
        StoreSlotButton* button = _slotButtons.Take(made++, _slotButtonTemplate, _slotButtonContainer.Get());
        option.Button = button;
        if (button) button->Bind(option.SlotType.Get(), [this, i] { SelectButton(i); });
    }
    // Entry buttons stay hidden until a slot is chosen and SetAndBindItems fills them.
    for (const auto& item : _items) SetShown(item.Get(), false);
}

void CharacterSelect::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    engine::GameObject* entering = other.gameObject();
    auto* mover = entering->GetComponentInParent<BaseMovement>();
    auto* rig = entering->GetComponentInChildren<CharacterCustomization>(true);
    // Both parts are required before anything changes, so a failed entry leaves the camera, the
    // menu and the previously stored player as they were. If both are missing, the log names only
    // the mover.
    if (!mover || !rig) {
        engine::Log::Error("'{}' entered the character select '{}' without a {}", entering->Path(), gameObject()->Path(),
                           mover ? "rig" : "player's mover");
        return;
    }
    _cameraManager.Reset();
    _cameraManager.SetCamera();
    // Kept for later clicks: the back button needs the mover, AddItem and SetAndBindItems the rig.
    _characterBaseMovement = mover;
    _characterCustomization = rig;
    mover->MoveTransition(_targetLocation.Get());
    if (engine::GameObject* menu = _customizationMenu.Get()) menu->SetActive(true);
}

void CharacterSelect::OnBackButtonClick() {
    // Ends the transition begun on entering. The stored mover, rig and selection are not cleared;
    // the next successful entry replaces the mover and rig.
    if (BaseMovement* mover = _characterBaseMovement.Get()) mover->FinishTransition();
    if (engine::GameObject* menu = _customizationMenu.Get()) menu->SetActive(false);
    _cameraManager.Reset();
}

void CharacterSelect::DeselectSlotButtons() {
    if (StoreSlotButton* button = _selectedSlotButton.Get()) button->Deselect();
    if (StoreSlotButton* button = _selectedSubSlotButton.Get()) button->Deselect();
}

void CharacterSelect::SelectButton(size_t index) {
    if (index >= _storeOptions.size()) return;
    const StoreOption& option = _storeOptions[index];
    // Must run before _selectedSlotButton is overwritten, or the earlier button would never be
    // told to deselect.
    DeselectSlotButtons();
    _selectedSlotButton = option.Button;
    _selectedSlot = option.SlotType.Get();
    _cameraManager.SetCamera(option.VirtualCamera.Get());
    // Shows the item slot's own entries first; a sub-slot click later swaps them for that
    // sub-slot's.
    SetAndBindItems(option.SlotType.Get());
    SetAndBindSubMenu(option.MaterialSlotTypes);
}

void CharacterSelect::SetAndBindItems(SlotType* slot) {
    // A null slot is turned into the not-found case, so one branch handles both.
    auto entries = slot ? _options.find(slot->Key()) : _options.end();
    if (entries == _options.end()) {
        // A content fault: the menu would show the last slot's entries against this one.
        engine::Log::Error("The character select '{}' offers no entries for the slot '{}'", gameObject()->Path(),
                           slot ? slot->Key() : std::string("none"));
        return;
    }
    CharacterCustomization* rig = _characterCustomization.Get();
    CharacterDefinition* look = rig ? rig->GetCharacterDefinition() : nullptr;
    const auto& list = entries->second;
    // Loops over the buttons, not the entries, so leftover buttons get hidden and the number of
    // buttons caps what shows. With 6 buttons and 4 entries, buttons 0 to 3 are bound and 4 and 5
    // hidden; with 8 entries, the last two do not show.
    for (size_t i = 0; i < _items.size(); ++i) {
        StoreItem* button = _items[i].Get();
        if (!button) continue;
        CustomizationObject* entry = i < list.size() ? list[i].Get() : nullptr;
        // A null within the list is a content fault and is logged; an index past its end is just a
        // spare button. Both end up hidden.
        if (i < list.size() && !entry) {
            engine::Log::Error("The character select '{}' lists entry {} of the slot '{}', which is not there", gameObject()->Path(), i,
                               slot->Key());
        }
        if (!entry) {
            SetShown(button, false);
            continue;
        }
        SetShown(button, true);
        button->Bind(entry, slot, look, [this](CustomizationObject* entry, bool preview) { AddItem(entry, preview); });
    }
}

void CharacterSelect::SetAndBindSubMenu(const std::vector<engine::AssetRef<MaterialSlotType>>& materialSlots) {
    for (size_t i = 0; i < _subMenuButtons.size(); ++i) {
        StoreSlotButton* button = _subMenuButtons[i].Get();
        if (!button) continue;
        if (i >= materialSlots.size()) {
            // Deselected before hiding, so a button reused for another slot does not come back
            // still selected.
            button->Deselect();
            SetShown(button, false);
            continue;
        }
        SetShown(button, true);
        MaterialSlotType* slot = materialSlots[i].Get();
        button->Bind(slot, [this, button, slot] { SelectSubSlot(button, slot); });
    }
}

void CharacterSelect::SelectSubSlot(StoreSlotButton* button, MaterialSlotType* slot) {
    // Only the sub-slot selection changes; the item slot's button and camera stay as they are.
    if (StoreSlotButton* previous = _selectedSubSlotButton.Get()) previous->Deselect();
    _selectedSubSlotButton = button;
    _selectedSubSlot = slot;
    // Looks up the sub-slot's own key, so _options needs an entry list for material slots as well
    // as item slots.
    SetAndBindItems(slot);
}

// The preview flag is ignored, so a click does the same thing whichever value the button passes.
// An entry that is neither an item nor an option does nothing.
void CharacterSelect::AddItem(CustomizationObject* entry, bool /*preview*/) {
    CharacterCustomization* rig = _characterCustomization.Get();
    if (!rig || !entry) return;
    if (auto* item = dynamic_cast<CustomizationItem*>(entry)) {
        rig->AddItem(item);
    } else if (auto* option = dynamic_cast<CustomizationOption*>(entry)) {
        rig->UpdateMaterial(option, false);
    }
}

}  // namespace game
