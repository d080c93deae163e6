/*
 * Restores a zone's chests and activity groups from its saved record and keeps that record
 * current. FindSceneObjects gathers the objects after a scene load; Bind then chooses the record
 * and Load applies it, so the gathering has to come first. Chests are restored before loot is
 * drawn for the empty ones, and events are placed last. The keyed maps share their records with
 * the saved lists, so later changes show up in both.
 */
#include "flow/zone/ZoneContentManager.h"

#include "engine/Log.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/serialization/Register.h"
#include "engine/util/Clock.h"
#include "engine/util/RandomOrder.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/zone/ZoneActivityGroup.h"
#include "progression/rewards/LootTable.h"
#include "world/openables/Chest.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(ZoneContentManager);

namespace {

SceneInfo* CurrentScene() {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    return scenes ? scenes->CurrentSceneInfo() : nullptr;
}

std::string ChestKey(const Chest& chest) {
    const UniqueKey* key = chest.Key();
    return key ? key->Id() : std::string();
}

// Saved loot is only a name, so it is turned back into a reward by searching the table. The first
// match wins, and null means there is no table or no such reward.
Reward* FindInTable(const LootTable* table, const std::string& rewardName) {
    if (!table) return nullptr;
    for (const LootTable::Loot& loot : table->Table) {
        if (Reward* reward = loot.Reward.Get(); reward && reward->name() == rewardName) return reward;
    }
    return nullptr;
}

}  // namespace

void ZoneContentManager::OnEnable() {
    Instance = this;
    _sceneLoaded = engine::SceneManager::Instance().sceneLoaded.Subscribe(this, [this](engine::Scene*) { FindSceneObjects(); });
    // Also gathers at once, since the scene holding this manager may have loaded before the
    // subscription.
    FindSceneObjects();
}

void ZoneContentManager::OnDestroy() {
    // A manager that goes with its zone scene must not be bound or refreshed afterwards.
    _sceneLoaded.Reset();
    // A newer manager may have taken over Instance already; it must not be cleared then.
    if (Instance.Get() == this) Instance = nullptr;
}

void ZoneContentManager::FindSceneObjects() {
    _chests.clear();
    for (Chest* chest : engine::FindObjectsOfType<Chest>()) {
        _chests.emplace_back(chest);
        // This runs after every scene load, and a chest that survives one would otherwise get a
        // second listener.
        const bool hooked = std::any_of(_hookedChests.begin(), _hookedChests.end(), [&](const auto& h) { return h.Get() == chest; });
        if (hooked) continue;
        _hookedChests.emplace_back(chest);
        chest->OnOpen.AddListener(this, [this, ref = engine::Ref<Chest>(chest)] { OnChestOpened(ref.Get()); });
    }
    // Drops references to destroyed chests, so the list does not grow with each scene.
    std::erase_if(_hookedChests, [](const auto& h) { return !h.Get(); });
    _activityGroups.clear();
    for (ZoneActivityGroup* group : engine::FindObjectsOfType<ZoneActivityGroup>()) _activityGroups.emplace_back(group);
}

bool ZoneContentManager::InZone() const {
    SceneInfo* scene = CurrentScene();
    return scene && scene->SceneType() == SceneType::Zone;
}

void ZoneContentManager::Bind(engine::SharedList<SaveData>& records) {
    SceneInfo* scene = CurrentScene();
    const std::string name = scene ? scene->Scene() : std::string();
    engine::Log::Info("Bind in zone " + name);
    if (!scene) {
        // Before the first scene load there is no zone to keep a record for.
        _currentSaveData = nullptr;
        return;
    }
    _currentSaveData = records.Find([&](const auto& r) { return r && r->ZoneName == name; });
    if (!_currentSaveData) {
        _currentSaveData = std::make_shared<SaveData>();
        _currentSaveData->ZoneName = name;
        // Both times start at now, so the first load does not count as an expired period. Its
        // chests are still filled, because they have no records yet.
        _currentSaveData->GenerationTimestamp = _currentSaveData->ChestPopulationTimestamp = engine::Clock::UnixSeconds();
        records.Add(_currentSaveData);
    }
    Load(*_currentSaveData);
}

void ZoneContentManager::Load(SaveData& data) {
    if (!InZone()) return;
    InitChestsFromData(data);
    InitActivityGroupsFromData(data);
}

LootTable* ZoneContentManager::GetLootTable() const {
    if (SceneInfo* scene = CurrentScene(); scene && scene->Loot()) return scene->Loot();
    return _defaultLoot.Get();
}

// ---- chests ----

void ZoneContentManager::InitChestsFromData(SaveData& data) {
    const int64_t now = engine::Clock::UnixSeconds();
    // With a fill at 1000 and a reset of 86400, the refill comes from 87401 on.
    if (data.ChestPopulationTimestamp + _chestResetSeconds < now) {
        // A new fill period: every chest closes, loses its event and gets new loot.
        data.ChestData = engine::SharedList<ZoneChestData>();
        data.ChestPopulationTimestamp = now;
    }
    // Has to follow the reset above, or the map would keep the old period's records and the chests
    // would be restored from them.
    _chestDataByKey.Assign(data.ChestData);
    LootTable* table = GetLootTable();
    for (const auto& ref : _chests) {
        if (Chest* chest = ref.Get()) RestoreChest(*chest, data, table);
    }
    FillEmptyChests(table);
    PlaceEvents();
}

void ZoneContentManager::RestoreChest(Chest& chest, SaveData& data, LootTable* table) {
    const std::string key = ChestKey(chest);
    // Chests without a key would all share one record under the empty string, so they are left as
    // authored.
    if (key.empty()) {
        engine::Log::Error("The chest '{}' has no UniqueKey id; its state is not saved", chest.gameObject()->Path());
        return;
    }
    auto record = _chestDataByKey.Find(key);
    if (!record) {
        // The opened flag outlives a fill period: a chest whose flag is true gets a record that is
        // already open, even right after a refill.
        BoolGameFlag* opened = chest.OpenedFlag();
        record = std::make_shared<ZoneChestData>(
            ZoneChestData{key, chest.Reward() ? chest.Reward()->name() : std::string(), false, opened && opened->Value()});
        _chestDataByKey.Add(record);
        data.ChestData.Add(record);  // saved at the next save, wherever it is made
    }
    // A reward the chest already has takes precedence over the saved name. If the name is no
    // longer in the table, the chest stays without a reward and FillEmptyChests can draw a new
    // one.
    if (!chest.Reward() && !record->RewardName.empty()) chest.SetReward(FindInTable(table, record->RewardName));
    record->RewardName = chest.Reward() ? chest.Reward()->name() : std::string();
    chest.SetState(record->Opened);
    chest.SetHasEvent(record->HasEvent);
}

void ZoneContentManager::FillEmptyChests(LootTable* table) {
    std::vector<Chest*> empty;
    for (const auto& ref : _chests) {
        // Requiring a record here is what lets the loop below use RecordOf without a null check.
        if (Chest* chest = ref.Get(); chest && !chest->Reward() && RecordOf(*chest)) empty.push_back(chest);
    }
    if (empty.empty() || !table) return;
    std::vector<Reward*> rewards = table->GenerateLoot(static_cast<int>(empty.size()));
    // The draw may return fewer rewards than chests; the remaining chests stay empty.
    for (size_t i = 0; i < empty.size() && i < rewards.size(); ++i) {
        // An entry without a reward draws nothing: that chest stays empty.
        if (!rewards[i]) continue;
        empty[i]->SetReward(rewards[i]);
        RecordOf(*empty[i])->RewardName = rewards[i]->name();
    }
}

void ZoneContentManager::PlaceEvents() {
    const auto& records = _chestDataByKey.Values();
    // Counts records, not chests, so the event of an opened chest still uses up its place until
    // the next refill. With a maximum of 1, opening that chest does not bring a second event at
    // the next bind.
    const int placed = static_cast<int>(std::count_if(records.begin(), records.end(), [](const auto& r) { return r->HasEvent; }));
    if (placed >= _maxEventCount) return;
    std::vector<Chest*> candidates;
    for (const auto& ref : _chests) {
        Chest* chest = ref.Get();
        if (chest && !chest->IsOpen() && chest->CanSpawnEvent() && !chest->HasEvent() && RecordOf(*chest)) {
            candidates.push_back(chest);
        }
    }
    candidates = engine::RandomOrder::Shuffle(std::move(candidates));
    // Positive because of the early return above, so the cast cannot wrap; a maximum of 3 with 1
    // placed leaves 2.
    const size_t wanted = static_cast<size_t>(_maxEventCount - placed);
    for (size_t i = 0; i < candidates.size() && i < wanted; ++i) {
        candidates[i]->SetHasEvent(true);
        RecordOf(*candidates[i])->HasEvent = true;
    }
}

std::shared_ptr<ZoneChestData> ZoneContentManager::RecordOf(const Chest& chest) const {
    const std::string key = ChestKey(chest);
    return key.empty() ? nullptr : _chestDataByKey.Find(key);
}

void ZoneContentManager::OnChestOpened(Chest* chest) {
    if (!chest) return;
    engine::Log::Info("Open chest " + ChestKey(*chest));
    if (auto record = RecordOf(*chest)) {
        BoolGameFlag* opened = chest->OpenedFlag();
        // A chest with a flag follows the flag's value, which keeps the record in step with what
        // RestoreChest reads when it makes a new one.
        record->Opened = opened ? opened->Value() : true;
    }
}

// ---- activity groups ----

void ZoneContentManager::InitActivityGroupsFromData(SaveData& data) {
    _activityGroupDataByKey.Assign(data.ActivityGroupData);
    for (const auto& ref : _activityGroups) {
        ZoneActivityGroup* group = ref.Get();
        if (!group) continue;
        const std::string key = group->Key() ? group->Key()->Id() : std::string();
        if (key.empty()) {
            engine::Log::Error("The activity group '{}' has no UniqueKey id; its rotation is not saved",
                               group->gameObject()->Path());
            continue;
        }
        auto record = _activityGroupDataByKey.Find(key);
        if (!record) {
            record = std::make_shared<ZoneActivityGroupData>();
            record->Key = key;
            // Makes the first update roll at once: -1 plus a reset of 1800 is 1799, long before
            // the present time.
            record->ActivityPopulationTimestamp = -1;
            _activityGroupDataByKey.Add(record);
            data.ActivityGroupData.Add(record);  // saved at the next save, wherever it is made
        }
        // Bound before the update because the group's own Save writes to this record and skips its
        // work without one.
        group->SetCurrentData(record);
        group->UpdateFromData(*record);
    }
}

// ---- saving ----

void ZoneContentManager::Save() {
    if (!_currentSaveData) return;
    engine::Log::Info(_currentSaveData->ZoneName);
    // Outside a zone, Bind still sets a current record but Load leaves the maps alone, so they
    // hold the last zone's records. Copying them here would put that zone's chests and groups into
    // another scene's record.
    if (!InZone()) return;
    for (const auto& ref : _activityGroups) {
        if (ZoneActivityGroup* group = ref.Get(); group && group->CurrentData()) group->Save();
    }
    // Builds new lists around the same record objects, leaving out null entries and later
    // duplicates that Assign skipped.
    _currentSaveData->ChestData = _chestDataByKey.ToList();
    _currentSaveData->ActivityGroupData = _activityGroupDataByKey.ToList();
}

}  // namespace game
