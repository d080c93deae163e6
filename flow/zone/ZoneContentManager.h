#pragma once

#include "engine/content/LazyAssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedList.h"
#include "engine/events/Subscription.h"
#include "flow/zone/KeyedRecords.h"
#include "flow/zone/ZoneActivityGroup.h"
#include "flow/zone/ZoneChestData.h"
#include "flow/zone/ZoneSaveData.h"

#include <memory>
#include <vector>

namespace game {

class Chest;
class LootTable;

/// Binds a zone's chests and activity groups to the save after every scene load. Each zone
/// scene has one record: its chests are refilled with fresh loot at the first bind after more
/// than chestResetSeconds since the last fill, at most maxEventCount chests get an event per
/// fill, and each activity group gets its own record and decides what is live.
///
/// Records made at a bind go into the saved lists at once (the maps hold the same objects), so
/// a refill and an opened chest are in the next save wherever it is made. A bind while no
/// scene is current makes no record. A manager that goes away clears Instance and stops
/// listening to scene loads.
class ZoneContentManager : public engine::Component {
public:
    /// The saved state of one zone scene, in a header of its own so the save does not include this.
    using SaveData = ZoneSaveData;

    /// The last enabled manager.
    static inline engine::Ref<ZoneContentManager> Instance;

    /// Finds or makes the current scene's record in the list and loads it.
    void Bind(engine::SharedList<SaveData>& records);
    /// In a zone scene: the chests, then the activity groups; elsewhere nothing.
    void Load(SaveData& data);
    void InitChestsFromData(SaveData& data);
    void InitActivityGroupsFromData(SaveData& data);
    /// Copies the live records back into the current record (in a zone scene only).
    void Save();
    /// The current scene's loot table, else defaultLoot.
    LootTable* GetLootTable() const;
    /// The chest's record is opened.
    void OnChestOpened(Chest* chest);
    /// The loaded scenes' active chests and activity groups.
    void FindSceneObjects();

    const std::shared_ptr<SaveData>& CurrentSaveData() const { return _currentSaveData; }
    const std::vector<engine::Ref<Chest>>& Chests() const { return _chests; }
    const std::vector<engine::Ref<ZoneActivityGroup>>& ActivityGroups() const { return _activityGroups; }

    void OnEnable() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("defaultLoot", _defaultLoot);
        f("chestResetSeconds", _chestResetSeconds);
        f("maxEventCount", _maxEventCount);
    }

private:
    bool InZone() const;
    void RestoreChest(Chest& chest, SaveData& data, LootTable* table);
    void FillEmptyChests(LootTable* table);
    void PlaceEvents();
    std::shared_ptr<ZoneChestData> RecordOf(const Chest& chest) const;

    /// Loaded the first time a zone without a loot table of its own is filled.
    engine::LazyAssetRef<LootTable> _defaultLoot;
    int _chestResetSeconds = 86400;
    int _maxEventCount = 1;

    std::vector<engine::Ref<ZoneActivityGroup>> _activityGroups;
    std::vector<engine::Ref<Chest>> _chests;
    std::shared_ptr<SaveData> _currentSaveData;
    KeyedRecords<ZoneChestData> _chestDataByKey;
    KeyedRecords<ZoneActivityGroupData> _activityGroupDataByKey;
    /// Chests whose opening this manager already hears.
    std::vector<engine::Ref<Chest>> _hookedChests;
    engine::Subscription _sceneLoaded;
};

}  // namespace game
