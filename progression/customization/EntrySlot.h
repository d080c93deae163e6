#pragma once

namespace game {

class CustomizationObject;
class SlotType;

/// The slot a catalogue entry fills: an item's item slot, an option's material slot; none for
/// an entry of neither kind or without a slot.
const SlotType* EntrySlot(const CustomizationObject& entry);

}  // namespace game
