#pragma once

#include "core/singletons/Singleton.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedList.h"
#include "progression/customization/CharacterDefinition.h"
#include "progression/customization/CharacterDefinitionData.h"
#include "progression/customization/CustomizationObjectData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
}

namespace game {

class CustomizationItem;
class CustomizationObject;
class CustomizationOption;
class ItemSlotType;
class MaterialSlotType;
class SlotType;

/// The customization catalogue for the whole run: every entry and slot, loaded from their two
/// content labels when the manager wakes, with per-slot lookups. At game load it binds the
/// saved ownership records to the entries, adds what the server says the player bought, and
/// puts the saved look on the player's look asset. Lives under the persistent game root.
class ItemManager : public Singleton<ItemManager> {
public:
    /// Every entry, in catalogue order.
    const std::vector<engine::Ref<CustomizationObject>>& AllCustomizationObjects() const { return _allCustomizationObjects; }
    CharacterDefinition* PlayerDefinition() const { return _playerDefinition.Get(); }

    /// Binds the saved ownership records (adding one for each entry met the first time) and
    /// the saved look. The server's purchased content can only add ownership.
    void Bind(engine::SharedList<CustomizationObjectData>& records, const std::shared_ptr<CharacterDefinitionData>& look);

    /// The entries of an item or a material slot; nothing for any other slot.
    std::vector<CustomizationObject*> GetObjectsForSlot(const SlotType* slot);
    std::vector<CustomizationItem*> GetItemsForSlot(const ItemSlotType* slot);
    std::vector<CustomizationOption*> GetOptionsForSlot(const MaterialSlotType* slot);
    /// The material slot whose default material is this one, or none.
    MaterialSlotType* GetSlotForMaterial(const engine::Material* material) const;
    std::vector<ItemSlotType*> GetItemSlots() const;
    std::vector<MaterialSlotType*> GetMaterialSlots() const;
    /// Every entry takes a fresh record made from itself.
    void Reset();

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("_playerDefinition", _playerDefinition);
        f("objectAssetLabel", _objectAssetLabel);
        f("slotAssetLabel", _slotAssetLabel);
    }

private:
    /// The cached entries of one slot, filtered from the catalogue on first request.
    template <class Entry, class Slot>
    std::vector<Entry*> EntriesFor(const Slot* slot, std::map<const Slot*, std::vector<engine::Ref<Entry>>>& cache);
    template <class Slot>
    std::vector<Slot*> SlotsOf() const;

    engine::AssetRef<CharacterDefinition> _playerDefinition;
    std::string _objectAssetLabel;
    std::string _slotAssetLabel;

    std::vector<engine::Ref<CustomizationObject>> _allCustomizationObjects;
    std::vector<engine::Ref<SlotType>> _allSlots;
    std::map<const ItemSlotType*, std::vector<engine::Ref<CustomizationItem>>> _itemsBySlot;
    std::map<const MaterialSlotType*, std::vector<engine::Ref<CustomizationOption>>> _optionsBySlot;
};

}  // namespace game
