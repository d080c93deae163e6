/*
 * Loads the catalogue and the slots in Awake, then answers lookups from those two lists. Bind
 * walks the catalogue to join each entry with its saved record and to dress the player, so it has
 * to run after Awake. The slot queries fill two caches that nothing here clears. Results follow
 * load order.
 */
#include "progression/customization/ItemManager.h"

#include "core/server/GameServerDataController.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/serialization/Register.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(ItemManager);

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

void ItemManager::Awake() {
    Singleton::Awake();
    if (Instance.Get() != this) return;  // a duplicate, on its way out
    engine::ContentStore& content = engine::ContentStore::Instance();
    for (auto* entry : content.LoadAssetsWithLabel<CustomizationObject>(_objectAssetLabel)) {
        _allCustomizationObjects.emplace_back(entry);
    }
    for (auto* slot : content.LoadAssetsWithLabel<SlotType>(_slotAssetLabel)) _allSlots.emplace_back(slot);
}

void ItemManager::Bind(engine::SharedList<CustomizationObjectData>& records,
                       const std::shared_ptr<CharacterDefinitionData>& look) {
    // Catalogue ids never hold "-"; older saves wrote some with it.
    for (std::string& id : look->equippedItems) std::erase(id, '-');
    // Copied after the ids are cleaned and before the player gets the same shared look, so changes
    // made to that look while dressing can't alter what the loop tests against.
    const std::vector<std::string> savedLook = look->equippedItems;

    // Stands in when there is no server controller, so the loop needs no null test.
    game::PlayerData noAccount;
    GameServerDataController* server = GameServerDataController::Instance.Get();
    const game::PlayerData& account = server ? server->PlayerData() : noAccount;

    CharacterDefinition* player = _playerDefinition.Get();
    if (player) {
        player->Bind(look);
    } else {
        engine::Log::Error("ItemManager on '{}' has no player look; the saved look is not worn", gameObject()->Path());
    }

    for (const auto& ref : _allCustomizationObjects) {
        CustomizationObject* entry = ref.Get();
        if (!entry) continue;
        // Null records are passed over. An entry with no match gets a new record added to the
        // caller's own list, so the next Bind finds it there.
        auto record = records.Find([entry](const auto& r) { return r && r->Id == entry->ID(); });
        if (!record) {
            record = entry->MakeRecord();
            records.Add(record);
        } else if (record->Owned) {
            engine::Log::Info("Item Owned : " + entry->DisplayName());
        }
        // Runs before the entry is bound, so the entry receives a record that already counts the
        // purchase. A purchase missing from the account leaves saved ownership as it was.
        if (!account.playerId.empty() && Contains(account.currency.purchasedContent, record->Id)) record->Owned = true;
        entry->Bind(record);
        // Entries go on in catalogue order, not in saved order, and each already has its record by
        // then. A saved id that matches no entry is passed over.
        if (player && Contains(savedLook, entry->ID())) {
            engine::Log::Info("CUSTOMIZATION OBJECT SET: " + entry->DisplayName());
            player->SetCustomization(entry);
        }
    }
}

// The first request for a slot scans the whole catalogue and later ones read the cache: with 200
// entries of which 12 fit, 200 are tested once and 12 are read from then on. An empty result is
// cached too, so a request made before Awake would stay empty. A null slot is a usable key and
// gathers the entries that have no slot.
template <class Entry, class Slot>
std::vector<Entry*> ItemManager::EntriesFor(const Slot* slot,
                                            std::map<const Slot*, std::vector<engine::Ref<Entry>>>& cache) {
    auto it = cache.find(slot);
    if (it == cache.end()) {
        std::vector<engine::Ref<Entry>> found;
        for (const auto& ref : _allCustomizationObjects) {
            auto* entry = dynamic_cast<Entry*>(ref.Get());
            if (entry && entry->SlotType() == slot) found.emplace_back(entry);
        }
        it = cache.emplace(slot, std::move(found)).first;
    }
    std::vector<Entry*> out;
    for (const auto& ref : it->second) {
        // A cached ref that yields null is left out of the result but stays in the cache.
        if (Entry* entry = ref.Get()) out.push_back(entry);
    }
    return out;
}

std::vector<CustomizationItem*> ItemManager::GetItemsForSlot(const ItemSlotType* slot) {
    return EntriesFor(slot, _itemsBySlot);
}

std::vector<CustomizationOption*> ItemManager::GetOptionsForSlot(const MaterialSlotType* slot) {
    return EntriesFor(slot, _optionsBySlot);
}

// The slot's runtime type picks the cache. A null slot fails both casts and gives an empty list,
// unlike the two typed queries.
std::vector<CustomizationObject*> ItemManager::GetObjectsForSlot(const SlotType* slot) {
    std::vector<CustomizationObject*> out;
    if (auto* items = dynamic_cast<const ItemSlotType*>(slot)) {
        for (CustomizationItem* item : GetItemsForSlot(items)) out.push_back(item);
    } else if (auto* materials = dynamic_cast<const MaterialSlotType*>(slot)) {
        for (CustomizationOption* option : GetOptionsForSlot(materials)) out.push_back(option);
    }
    return out;
}

MaterialSlotType* ItemManager::GetSlotForMaterial(const engine::Material* material) const {
    // Without this test a null material would match the first slot that has no default material.
    if (!material) return nullptr;
    for (const auto& ref : _allSlots) {
        auto* slot = dynamic_cast<MaterialSlotType*>(ref.Get());
        if (slot && slot->DefaultMaterial() == material) return slot;
    }
    return nullptr;
}

template <class Slot>
std::vector<Slot*> ItemManager::SlotsOf() const {
    std::vector<Slot*> out;
    for (const auto& ref : _allSlots) {
        if (auto* slot = dynamic_cast<Slot*>(ref.Get())) out.push_back(slot);
    }
    return out;
}

std::vector<ItemSlotType*> ItemManager::GetItemSlots() const { return SlotsOf<ItemSlotType>(); }

std::vector<MaterialSlotType*> ItemManager::GetMaterialSlots() const { return SlotsOf<MaterialSlotType>(); }

// The slot caches stay usable, since they hold the entries and not their records.
void ItemManager::Reset() {
    for (const auto& ref : _allCustomizationObjects) {
        if (CustomizationObject* entry = ref.Get()) entry->Reset();
    }
}

}  // namespace game
