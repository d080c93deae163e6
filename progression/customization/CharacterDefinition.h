#pragma once

#include "core/audio/SoundSet.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "progression/customization/CharacterDefinitionData.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class CustomizationItem;
class CustomizationObject;
class CustomizationOption;
class ItemSlotType;
class MaterialSlotType;

/// One material slot of a look and the option it wears (may be none).
struct CharacterOption {
    engine::AssetRef<MaterialSlotType> SlotType;
    engine::AssetRef<CustomizationOption> Option;

    template <class F>
    void Fields(F& f) {
        f("SlotType", SlotType);
        f("Option", Option);
    }
};

/// One item slot of a look and the item it wears (may be none).
struct CharacterItem {
    engine::AssetRef<ItemSlotType> SlotType;
    engine::AssetRef<CustomizationItem> Item;

    template <class F>
    void Fields(F& f) {
        f("SlotType", SlotType);
        f("Item", Item);
    }
};

/// One authored look of a person: an option per material slot, an item per item slot, and the
/// mouth noises that go with it. The player's look is bound to the saved look, which every
/// change rewrites.
class CharacterDefinition : public engine::Asset {
public:
    const std::string& DisplayName() const { return _displayName; }
    const std::vector<CharacterOption>& Options() const { return _options; }
    const std::vector<CharacterItem>& Items() const { return _items; }
    /// Played when the person laughs, or none.
    SoundSet* LaughSounds() const { return _laughSounds.Get(); }
    /// Played when the person starts talking, or none.
    SoundSet* DialogueSounds() const { return _dialogueSounds.Get(); }
    const std::shared_ptr<game::CharacterDefinitionData>& CharacterDefinitionData() const { return _record; }

    /// The item worn in the slot, or none.
    CustomizationItem* GetItem(const ItemSlotType* slot) const;
    /// The option worn in the slot, or none.
    CustomizationOption* GetOption(const MaterialSlotType* slot) const;
    /// Wears the item in its slot (replacing the slot's entry in place, else appending one).
    void SetItem(CustomizationItem* item);
    void SetOption(CustomizationOption* option);
    /// Takes every entry of the slot off.
    void RemoveItem(const ItemSlotType* slot);
    void RemoveOption(const MaterialSlotType* slot);
    /// An item or an option, to the matching list.
    void SetCustomization(CustomizationObject* entry);
    /// Takes every item off; options stay.
    void ClearSelections();
    /// An owned option for every option slot and a free item for every item slot, drawn at
    /// random; a slot without candidates keeps what it wears.
    void Randomize();
    /// Attaches the saved look; writes nothing into it.
    void Bind(std::shared_ptr<game::CharacterDefinitionData> record);

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("DisplayName", _displayName);
        f("Options", _options);
        f("Items", _items);
        f("DialogueSounds", _dialogueSounds);
        f("LaughSounds", _laughSounds);
    }

private:
    void WriteRecord();

    std::string _displayName;
    std::vector<CharacterOption> _options;
    std::vector<CharacterItem> _items;
    engine::AssetRef<SoundSet> _dialogueSounds;
    engine::AssetRef<SoundSet> _laughSounds;
    std::shared_ptr<game::CharacterDefinitionData> _record;
};

}  // namespace game
