#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "minigames/zombies/ZombieRoom.h"
#include "world/character/Player.h"
#include "world/pickups/LimitedItem.h"

#include <string>
#include <vector>

namespace game {

/// Lays out the zombie run's rooms one ahead of the player: each room's sections, decoration,
/// zombies (room n holds n + NumberZombies), its key and bats, and a caged Prankel in every
/// even room. Opening the current room's door opens the next; walking in scores, locks the
/// old door for good and builds the room after. A catch stuns the player and sends them back
/// to the current room's start.
class ZombieRoomManager : public engine::Component {
public:
    static constexpr float kCatchStun = 0.25f;
    static constexpr float kCatchTeleportDelay = 0.3f;
    static constexpr float kArrivalStun = 1.0f;

    int CurrentRoom = 0;
    int NumberZombies = 3;

    const std::vector<engine::Ref<ZombieRoom>>& Rooms() const { return _rooms; }
    ZombieRoom* Room(int index) const;
    ZombieRoom* Current() const { return Room(CurrentRoom); }
    const std::vector<engine::Ref<LimitedItem>>& Keys() const { return _keys; }
    const std::vector<engine::Ref<LimitedItem>>& Bats() const { return _bats; }
    const std::string& ZombiePrefab() const { return _zombiePrefab; }
    const std::vector<std::string>& SmallSections() const { return _smallSections; }
    const std::vector<std::string>& MediumSections() const { return _mediumSections; }
    const std::vector<std::string>& LargeSections() const { return _largeSections; }
    const std::vector<std::string>& EnvironmentDressings() const { return _environmentDressings; }
    const std::vector<std::string>& PrankelCages() const { return _prankelCages; }
    const std::vector<std::string>& AvailablePrankels() const { return _availablePrankels; }
    bool CatchRunning() const { return _catchRoutine.IsRunning(); }

    void Build(int room);
    void Build() { Build(CurrentRoom); }
    void SetZombies(int room);
    void SetZombies() { SetZombies(CurrentRoom); }
    void SetItems();
    void BindItems();
    void Reset();
    void TickCurrentRoom();
    void EnableNextRoom();
    void NextRoom();
    void PlayerCaught();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_smallSections", _smallSections);
        f("_mediumSections", _mediumSections);
        f("_largeSections", _largeSections);
        f("_environmentDressings", _environmentDressings);
        f("NumberZombies", NumberZombies);
        f("ZombiePrefab", _zombiePrefab);
        f("Keys", _keys);
        f("Bats", _bats);
        f("PrankelCages", _prankelCages);
        f("Rooms", _rooms);
    }

private:
    engine::Routine CatchRoutine();
    ZombieLevelSection* MakeSection(const std::vector<std::string>& templates);
    void WatchDoor(int room);
    void Prepare();
    void Dress();

    std::vector<std::string> _smallSections;
    std::vector<std::string> _mediumSections;
    std::vector<std::string> _largeSections;
    std::vector<std::string> _environmentDressings;
    std::string _zombiePrefab;
    std::vector<engine::Ref<LimitedItem>> _keys;
    std::vector<engine::Ref<LimitedItem>> _bats;
    std::vector<std::string> _prankelCages;
    std::vector<engine::Ref<ZombieRoom>> _rooms;

    engine::Ref<game::Player> _player;
    std::vector<std::string> _availablePrankels;
    bool _prepared = false;
    bool _lastRoomWarned = false;
    engine::Routine _catchRoutine;
    engine::Subscription _doorOpened;
    engine::Subscription _spawnNextRoom;
    engine::Subscription _caught;
};

}  // namespace game
