#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "minigames/zombies/PrankelCageController.h"
#include "minigames/zombies/ZombieLevelSection.h"
#include "minigames/zombies/ZombieNPC.h"
#include "world/openables/Openable.h"
#include "world/pickups/LimitedItem.h"

#include <string>
#include <vector>

namespace engine {
class Collider;
}

namespace game {

/// One room of the zombie run: anchors where its sections are laid, the spot the player
/// arrives at, a door keyed by the zombie key, and a trigger that moves the player on once the
/// room is open to them. The room manager builds it one room ahead of the player.
class ZombieRoom : public engine::Component {
public:
    /// The player walked into an enabled room.
    static inline engine::Event<> SpawnNextRoom;

    engine::Transform* PlayerSpawn() const { return _playerSpawn.Get(); }
    Openable* Door() const { return _door.Get(); }
    PrankelCageController* Prankel() const { return _prankel.Get(); }
    const std::vector<engine::Ref<ZombieLevelSection>>& SpawnedSections() const { return _spawnedSections; }
    const std::vector<engine::Ref<ZombieNPC>>& SpawnZombies() const { return _spawnZombies; }
    const std::vector<engine::Ref<engine::Transform>>& StartSpawns() const { return _startSpawns; }
    const std::vector<engine::Ref<engine::Transform>>& CenterSpawns() const { return _centerSpawns; }
    const std::vector<engine::Ref<engine::Transform>>& EndSpawns() const { return _endSpawns; }
    engine::Transform* Center() const { return _center.Get(); }
    engine::Collider* Trigger() const { return _trigger.Get(); }
    bool TriggerEnabled() const;

    /// Lays the five sections on the anchors (two end anchors apart), the door reset, and the
    /// room's nav-mesh rebuilt so the zombies placed next stand on the new floor.
    void Build(ZombieLevelSection* large, ZombieLevelSection* start, ZombieLevelSection* center,
               const std::vector<ZombieLevelSection*>& end);
    /// As many zombies as spawns allow, each on a spawn of its own.
    void SpawnZombies(const std::string& zombiePrefab, int amount);
    /// The door key and the bats onto key spawns.
    void SetItems();
    /// The cage on one cage spot and its key on another.
    void SetPrankel(const std::string& cagePrefab);
    void BindItems(const std::vector<engine::Ref<LimitedItem>>& keys, const std::vector<engine::Ref<LimitedItem>>& bats);
    void Tick();
    void ResetZombies();
    /// The cage goes, with its record, and the trigger is off.
    void Reset();
    void EnableTrigger();
    void DisableTrigger();

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_startSpawns", _startSpawns);
        f("_centerSpawns", _centerSpawns);
        f("_endSpawns", _endSpawns);
        f("_center", _center);
        f("PlayerSpawn", _playerSpawn);
        f("_door", _door);
    }

private:
    template <class T>
    std::vector<T*> Gather(const std::vector<engine::Ref<T>>& (ZombieLevelSection::*list)() const) const;
    void Place(ZombieLevelSection* section, engine::Transform* anchor);
    void RebuildNavigation();

    std::vector<engine::Ref<engine::Transform>> _startSpawns;
    std::vector<engine::Ref<engine::Transform>> _centerSpawns;
    std::vector<engine::Ref<engine::Transform>> _endSpawns;
    engine::Ref<engine::Transform> _center;
    engine::Ref<engine::Transform> _playerSpawn;
    engine::Ref<Openable> _door;

    std::vector<engine::Ref<ZombieLevelSection>> _spawnedSections;
    std::vector<engine::Ref<ZombieNPC>> _spawnZombies;
    engine::Ref<engine::Collider> _trigger;
    std::vector<engine::Ref<LimitedItem>> _keys;
    std::vector<engine::Ref<LimitedItem>> _bats;
    engine::Ref<PrankelCageController> _prankel;
};

}  // namespace game
