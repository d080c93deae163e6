/*
 * Moves the player along a fixed list of rooms and keeps the room ahead built. Opening the current
 * room's door enables the next room's trigger; walking into that trigger raises SpawnNextRoom, and
 * NextRoom then shifts the current index, moves the shared items and builds one room further.
 * CurrentRoom ties these steps together, so where it is raised within NextRoom matters. A separate
 * path answers CaughtPlayer with a stun, a teleport to the current room's start and a loss of
 * points.
 */
#include "minigames/zombies/ZombieRoomManager.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/minigame/DrawIndex.h"
#include "flow/minigame/MinigameManager.h"
#include "world/character/Movement.h"

namespace game {

ENGINE_COMPONENT(ZombieRoomManager);

void ZombieRoomManager::Awake() { _player = engine::FindObjectOfType<game::Player>(); }

void ZombieRoomManager::Start() { Prepare(); }

void ZombieRoomManager::Prepare() {
    // The run may build its first rooms before this component's own Start.
    if (_prepared) return;
    _prepared = true;
    // A working copy: cages are drawn out of it, while the configured list stays whole for
    // refills.
    _availablePrankels = _prankelCages;
    Dress();
}

void ZombieRoomManager::OnEnable() {
    _spawnNextRoom = ZombieRoom::SpawnNextRoom.Subscribe(this, [this] { NextRoom(); });
    _caught = ZombieNPC::CaughtPlayer.Subscribe(this, [this] { PlayerCaught(); });
}

void ZombieRoomManager::OnDisable() {
    _spawnNextRoom.Reset();
    _caught.Reset();
}

// An index outside the list gives null, and callers rely on that: Room(CurrentRoom + 1) doubles as
// the test for whether another room exists.
ZombieRoom* ZombieRoomManager::Room(int index) const {
    if (index < 0 || index >= static_cast<int>(_rooms.size())) return nullptr;
    return _rooms[index].Get();
}

void ZombieRoomManager::Dress() {
    if (_environmentDressings.empty()) return;
    for (const auto& ref : _rooms) {
        ZombieRoom* room = ref.Get();
        if (!room) continue;
        const std::string& key = _environmentDressings[engine::Random::Range(0, static_cast<int>(_environmentDressings.size()))];
        engine::GameObject* dressing = engine::ContentStore::Instance().Instantiate(key, room->transform());
        if (!dressing) continue;
        dressing->transform()->SetLocalPosition(glm::vec3(0.0f));
        // A negative x scale mirrors the dressing, so one template gives two looks, each about
        // half the time.
        dressing->transform()->SetLocalScale(engine::Random::Value() > 0.5f ? glm::vec3(1.0f) : glm::vec3(-1.0f, 1.0f, 1.0f));
    }
}

ZombieLevelSection* ZombieRoomManager::MakeSection(const std::vector<std::string>& templates) {
    if (templates.empty()) return nullptr;
    const std::string& key = templates[engine::Random::Range(0, static_cast<int>(templates.size()))];
    engine::GameObject* made = engine::ContentStore::Instance().Instantiate(key);
    ZombieLevelSection* section = made ? made->GetComponent<ZombieLevelSection>() : nullptr;
    // An object without the section component is destroyed here, as the caller gets null and could
    // not clean it up.
    if (made && !section) {
        engine::Log::Error("Zombie rooms '{}': the template '{}' makes no level section", gameObject()->Path(), key);
        engine::Object::Destroy(made);
    }
    return section;
}

void ZombieRoomManager::Build(int room) {
    ZombieRoom* target = Room(room);
    if (!target) return;
    Prepare();
    // Refilled once each cage has been drawn, so a cage does not come back before the others have
    // had their turn.
    if (_availablePrankels.empty()) _availablePrankels = _prankelCages;
    ZombieLevelSection* large = MakeSection(_largeSections);
    ZombieLevelSection* medium = MakeSection(_mediumSections);
    ZombieLevelSection* small = MakeSection(_smallSections);
    std::string cage;
    // Rooms 0, 2, 4 and so on get a cage. All rooms share one cage key, and a room is built while
    // the player enters the one before it. Entering room 2 builds room 3, which has no cage, so
    // the key stays in room 2; with cages in neighbouring rooms it would be carried off ahead of
    // the player.
    if (room % 2 == 0 && !_availablePrankels.empty()) {
        const int index = DrawIndexSkippingLast(static_cast<int>(_availablePrankels.size()));
        cage = _availablePrankels[index];
        _availablePrankels.erase(_availablePrankels.begin() + index);
    }
    ZombieLevelSection* small2 = MakeSection(_smallSections);
    ZombieLevelSection* small3 = MakeSection(_smallSections);
    target->Build(large, medium, small, {small2, small3});
    // Follows the build because the cage spots are markers in the sections just laid.
    target->SetPrankel(cage);
    // Applies when the room being built is the one the player is in, as at the start of a run. A
    // room built ahead is watched once NextRoom makes it current.
    if (room == CurrentRoom) WatchDoor(room);
}

void ZombieRoomManager::WatchDoor(int room) {
    // One subscription is held at a time, so a door watched earlier can no longer open the way.
    _doorOpened.Reset();
    ZombieRoom* target = Room(room);
    Openable* door = target ? target->Door() : nullptr;
    if (door) _doorOpened = door->OnDoorOpened.Subscribe(this, [this] { EnableNextRoom(); });
}

void ZombieRoomManager::SetZombies(int room) {
    // Later rooms are fuller: with NumberZombies at 2, room 0 gets 2 zombies and room 3 gets 5, as
    // far as its spawns allow.
    if (ZombieRoom* target = Room(room)) target->SpawnZombies(_zombiePrefab, room + NumberZombies);
}

void ZombieRoomManager::SetItems() {
    if (ZombieRoom* room = Current()) room->SetItems();
}

// Each room receives the same keys and bats, so placing them in one room takes them out of
// another.
void ZombieRoomManager::BindItems() {
    for (const auto& ref : _rooms) {
        if (ZombieRoom* room = ref.Get()) room->BindItems(_keys, _bats);
    }
}

void ZombieRoomManager::Reset() {
    _doorOpened.Reset();
    // A catch still waiting would otherwise teleport the player and take points after the reset.
    StopRoutine(_catchRoutine);
    for (const auto& ref : _rooms) {
        if (ZombieRoom* room = ref.Get()) room->Reset();
    }
    // The prepared flag is left set, so a new run does not lay a second dressing over the first.
    CurrentRoom = 0;
    _lastRoomWarned = false;
    if (game::Player* player = _player.Get())
        if (Movement* mover = player->GetMovement()) mover->Reset();
}

void ZombieRoomManager::TickCurrentRoom() {
    if (ZombieRoom* room = Current()) room->Tick();
}

void ZombieRoomManager::EnableNextRoom() {
    if (ZombieRoom* next = Room(CurrentRoom + 1)) next->EnableTrigger();
}

void ZombieRoomManager::NextRoom() {
    ZombieRoom* next = Room(CurrentRoom + 1);
    if (!next) return;
    _doorOpened.Reset();
    if (game::Player* player = _player.Get()) player->MoveTo(next->PlayerSpawn(), true);
    if (ZombieRoom* current = Current()) {
        // Leaving ends the ticks for this room but not a wind-up already running, so that is
        // called off here.
        current->ResetZombies();
        if (Openable* door = current->Door()) door->LockAndDisable();
    }
    // Raised after the old room is closed and before the items are set: SetItems works on the
    // current room, and the key and bats must land in the one just entered.
    CurrentRoom += 1;
    SetItems();
    if (Room(CurrentRoom + 1)) {
        WatchDoor(CurrentRoom);
    } else if (ZombieRoom* last = Current()) {
        // Nothing lies beyond: its door would open onto a room never built.
        if (Openable* door = last->Door()) door->LockAndDisable();
        if (!_lastRoomWarned)
            engine::Log::Warn("Zombie rooms '{}': room {} is the last one; its door stays locked", gameObject()->Path(), CurrentRoom);
        _lastRoomWarned = true;
    }
    // With three rooms, entering room 1 builds room 2, while entering room 2 asks for room 3, and
    // both calls do nothing. The points below are given either way.
    Build(CurrentRoom + 1);
    SetZombies(CurrentRoom + 1);
    if (MinigameManager* manager = MinigameManager::Instance.Get()) {
        game::Player* player = _player.Get();
        manager->AddScore(AwardPoints::AddMajor, player ? player->transform() : nullptr, StreakType::Add, 1.0f);
    }
}

// The zombies answer the same event on their own, so they go home even when the catch is ignored
// here.
void ZombieRoomManager::PlayerCaught() {
    game::Player* player = _player.Get();
    Movement* mover = player ? player->GetMovement() : nullptr;
    // A second zombie's catch while this one is dealt with changes nothing.
    if (!mover || mover->Stunned() || _catchRoutine.IsRunning()) return;
    _catchRoutine = StartRoutine(CatchRoutine());
}

engine::Routine ZombieRoomManager::CatchRoutine() {
    game::Player* player = _player.Get();
    if (!player) co_return;
    player->Stun(kCatchStun);
    co_await engine::Wait::Seconds(kCatchTeleportDelay);
    // Fetched again because the player may have gone during the wait.
    player = _player.Get();
    Movement* mover = player ? player->GetMovement() : nullptr;
    if (!mover) co_return;
    // The room is looked up after the delay, so the player lands at the start of whichever room is
    // current by then.
    if (ZombieRoom* room = Current()) mover->Teleport(room->PlayerSpawn());
    player->Stun(kArrivalStun);
    if (MinigameManager* manager = MinigameManager::Instance.Get())
        manager->AddScore(AwardPoints::MinusMinor, player->transform(), StreakType::Lost, 1.0f);
}

}  // namespace game
