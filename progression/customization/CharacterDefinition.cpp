/*
 * Holds a look as two lists keyed by slot and copies the worn ids into the bound record after a
 * change. The public setters and removers edit a list through the shared helpers, then call
 * WriteRecord, which has the record rebuild itself from the whole look. SetCustomization,
 * ClearSelections and Randomize go through those same methods, so they need no writing step of
 * their own. Changes made before Bind reach the record only with the first change after it.
 */
#include "progression/customization/CharacterDefinition.h"

#include "engine/Log.h"
#include "engine/serialization/Register.h"
#include "engine/util/RandomOrder.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"
#include "progression/customization/ItemManager.h"

#include <algorithm>

namespace game {

ENGINE_ASSET(CharacterDefinition);

void CharacterDefinitionData::Update(const CharacterDefinition& look) {
    // Rebuilt from nothing, so ids of removed entries cannot linger. Empty slots add no
    // placeholder: options A and none with item B give [A, B], so a position in the list does not
    // identify a slot.
    equippedItems.clear();
    for (const CharacterOption& entry : look.Options()) {
        if (CustomizationOption* option = entry.Option.Get()) equippedItems.push_back(option->ID());
    }
    for (const CharacterItem& entry : look.Items()) {
        if (CustomizationItem* item = entry.Item.Get()) equippedItems.push_back(item->ID());
    }
}

namespace {

/// The entry of the slot in a look's list, or the list's end.
template <class List, class Slot>
auto EntryOf(List& list, const Slot* slot) {
    // Slots match by pointer, not by key. With duplicates the first entry wins, and a null slot
    // matches an entry whose slot is unset.
    return std::find_if(list.begin(), list.end(), [slot](const auto& entry) { return entry.SlotType.Get() == slot; });
}

/// Puts the value on its slot's entry in place, or appends an entry for the slot.
template <class Entry, class Value, class Field>
void Wear(std::vector<Entry>& list, Value* value, Field field) {
    auto it = EntryOf(list, value->SlotType());
    // The iterator must be taken from insert, because growing the vector can invalidate the old
    // one.
    if (it == list.end()) it = list.insert(list.end(), Entry{value->SlotType(), {}});
    (*it).*field = value;
}

/// The winner of a random draw: the candidate with the smallest fresh key, catalogue order
/// breaking ties.
template <class T>
T* Draw(std::vector<T*> candidates) {
    // front() on an empty vector is undefined, so no candidates gives null and the caller leaves
    // the slot alone.
    if (candidates.empty()) return nullptr;
    return engine::RandomOrder::Shuffle(std::move(candidates)).front();
}

}  // namespace

CustomizationItem* CharacterDefinition::GetItem(const ItemSlotType* slot) const {
    auto it = EntryOf(_items, slot);
    // The slot test keeps a null slot from returning the item of an entry with no slot set.
    return slot && it != _items.end() ? it->Item.Get() : nullptr;
}

CustomizationOption* CharacterDefinition::GetOption(const MaterialSlotType* slot) const {
    auto it = EntryOf(_options, slot);
    return slot && it != _options.end() ? it->Option.Get() : nullptr;
}

void CharacterDefinition::SetItem(CustomizationItem* item) {
    if (!item) return;
    Wear(_items, item, &CharacterItem::Item);
    WriteRecord();
}

void CharacterDefinition::SetOption(CustomizationOption* option) {
    if (!option) return;
    Wear(_options, option, &CharacterOption::Option);
    WriteRecord();
}

void CharacterDefinition::RemoveItem(const ItemSlotType* slot) {
    // Erases duplicates too, whereas Wear changes only the first match.
    std::erase_if(_items, [slot](const CharacterItem& entry) { return entry.SlotType.Get() == slot; });
    WriteRecord();
}

void CharacterDefinition::RemoveOption(const MaterialSlotType* slot) {
    std::erase_if(_options, [slot](const CharacterOption& entry) { return entry.SlotType.Get() == slot; });
    WriteRecord();
}

void CharacterDefinition::SetCustomization(CustomizationObject* entry) {
    if (auto* item = dynamic_cast<CustomizationItem*>(entry)) {
        SetItem(item);
    } else if (auto* option = dynamic_cast<CustomizationOption*>(entry)) {
        SetOption(option);
    }
}

void CharacterDefinition::ClearSelections() {
    // The slots are copied first because RemoveItem erases from _items, which would invalidate a
    // loop running over it.
    std::vector<ItemSlotType*> slots;
    for (const CharacterItem& entry : _items) slots.push_back(entry.SlotType.Get());
    for (ItemSlotType* slot : slots) RemoveItem(slot);
}

void CharacterDefinition::Randomize() {
    ItemManager* catalogue = ItemManager::Instance.Get();
    if (!catalogue) {
        engine::Log::Error("No ItemManager is running; the look '{}' cannot be drawn at random", Key());
        return;
    }
    // Only slots already in the look are drawn for, so an empty look stays empty. They are listed
    // up front because SetOption and SetItem may change the lists.
    std::vector<MaterialSlotType*> optionSlots;
    for (const CharacterOption& entry : _options) optionSlots.push_back(entry.SlotType.Get());
    std::vector<ItemSlotType*> itemSlots;
    for (const CharacterItem& entry : _items) itemSlots.push_back(entry.SlotType.Get());

    for (MaterialSlotType* slot : optionSlots) {
        std::vector<CustomizationOption*> owned;
        for (CustomizationOption* option : catalogue->GetOptionsForSlot(slot)) {
            if (option->Owned()) owned.push_back(option);
        }
        if (CustomizationOption* pick = Draw(std::move(owned))) SetOption(pick);
    }
    for (ItemSlotType* slot : itemSlots) {
        std::vector<CustomizationItem*> free;
        for (CustomizationItem* item : catalogue->GetItemsForSlot(slot)) {
            // Price decides here, not ownership: an owned item with another currency is not a
            // candidate.
            if (item->CurrencyType() == CurrencyType::Free) free.push_back(item);
        }
        if (CustomizationItem* pick = Draw(std::move(free))) SetItem(pick);
    }
}

void CharacterDefinition::Bind(std::shared_ptr<game::CharacterDefinitionData> record) { _record = std::move(record); }

void CharacterDefinition::WriteRecord() {
    if (_record) _record->Update(*this);
}

}  // namespace game
