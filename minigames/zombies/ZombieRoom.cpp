/*
 * Fills one room of the run and passes its ticks on to what lives in it. Build lays the sections
 * first, because the spots for zombies, items and the cage are markers gathered from those
 * sections. SpawnZombies, SetItems and SetPrankel then draw from the markers, taking each drawn
 * one off the list so that two things drawn from it don't share a spot. Keys and bats are not made
 * here: they are handed in through BindItems and moved about. The trigger stays off until it is
 * enabled from outside, and entering it raises SpawnNextRoom once.
 */
#include "minigames/zombies/ZombieRoom.h"

#include "core/game/PlayerTag.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/minigame/DrawIndex.h"

namespace game {

ENGINE_COMPONENT(ZombieRoom);

namespace {

/// Takes a drawn entry out of the list (the last one only when it is alone).
template <class T>
T* TakeDrawn(std::vector<T*>& list) {
    if (list.empty()) return nullptr;
    const int index = DrawIndexSkippingLast(static_cast<int>(list.size()));
    T* taken = list[index];
    list.erase(list.begin() + index);
    return taken;
}

// Gives null when there are no anchors, which Place takes to mean the room's own transform.
engine::Transform* DrawAnchor(const std::vector<engine::Ref<engine::Transform>>& anchors) {
    if (anchors.empty()) return nullptr;
    return anchors[engine::Random::Range(0, static_cast<int>(anchors.size()))].Get();
}

void TriggerSpawn(LimitedItem* item) {
    engine::Animator* animator = item ? item->gameObject()->GetComponent<engine::Animator>() : nullptr;
    if (animator) animator->SetTrigger("Spawn");
}

}  // namespace

// The collider has to sit on the room's own object. Without one the trigger calls do nothing and
// the nav-mesh is not rebuilt.
void ZombieRoom::Awake() { _trigger = gameObject()->GetComponent<engine::Collider>(); }

bool ZombieRoom::TriggerEnabled() const {
    engine::Collider* trigger = _trigger.Get();
    return trigger && trigger->enabled();
}

void ZombieRoom::EnableTrigger() {
    if (engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(true);
}

void ZombieRoom::DisableTrigger() {
    if (engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
}

void ZombieRoom::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    // Switched off before the event goes out, so walking in again cannot advance the run a second
    // time.
    DisableTrigger();
    SpawnNextRoom.Raise();
}

// Takes a pointer to one of the section's list getters, so one loop serves zombie, key and cage
// markers alike. Empty section slots and dead markers are skipped, so callers can use the pointers
// without checking them.
template <class T>
std::vector<T*> ZombieRoom::Gather(const std::vector<engine::Ref<T>>& (ZombieLevelSection::*list)() const) const {
    std::vector<T*> found;
    for (const auto& ref : _spawnedSections) {
        ZombieLevelSection* section = ref.Get();
        if (!section) continue;
        for (const auto& marker : (section->*list)()) {
            if (T* spawn = marker.Get()) found.push_back(spawn);
        }
    }
    return found;
}

// --- building ---

void ZombieRoom::Place(ZombieLevelSection* section, engine::Transform* anchor) {
    if (!section) return;
    // A section without an anchor is still laid, at the room's origin.
    if (!anchor) anchor = transform();
    section->transform()->SetParent(anchor, false);
    section->transform()->SetLocalPosition(glm::vec3(0.0f));
}

void ZombieRoom::Build(ZombieLevelSection* large, ZombieLevelSection* start, ZombieLevelSection* center,
                       const std::vector<ZombieLevelSection*>& end) {
    DisableTrigger();
    // The list is cleared along with the destroyed sections, so a later Gather finds markers of
    // the new layout alone.
    for (const auto& ref : _spawnedSections) {
        if (ZombieLevelSection* old = ref.Get()) engine::Object::Destroy(old->gameObject());
    }
    _spawnedSections.clear();
    Place(large, _center.Get());
    Place(start, DrawAnchor(_startSpawns));
    Place(center, DrawAnchor(_centerSpawns));
    // A copy, because the anchor drawn for the first end section is erased from it; the room's own
    // list must stay whole for the next build.
    std::vector<engine::Ref<engine::Transform>> ends = _endSpawns;
    ZombieLevelSection* end0 = end.size() > 0 ? end[0] : nullptr;
    ZombieLevelSection* end1 = end.size() > 1 ? end[1] : nullptr;
    if (!ends.empty()) {
        const int first = engine::Random::Range(0, static_cast<int>(ends.size()));
        Place(end0, ends[first].Get());
        ends.erase(ends.begin() + first);
    } else {
        Place(end0, nullptr);
    }
    // Draws from what is left, so the two end sections get different entries. With a single end
    // anchor the list is now empty and the second section falls back to the room's origin.
    Place(end1, DrawAnchor(ends));
    // Missing sections are stored as empty refs too, so after a build the list holds five entries.
    // An empty list therefore means that the room was never built.
    for (ZombieLevelSection* section : {large, start, center, end0, end1}) _spawnedSections.emplace_back(section);
    if (Openable* door = _door.Get()) door->Reset();
    RebuildNavigation();
}

void ZombieRoom::RebuildNavigation() {
    // The trigger's bounds serve as the region to rebuild, so the collider's size decides how much
    // of the room is covered.
    engine::Collider* trigger = _trigger.Get();
    if (!trigger) return;
    engine::NavMesh::RebuildRegion(trigger->bounds());
}

void ZombieRoom::SpawnZombies(const std::string& zombiePrefab, int amount) {
    if (_spawnedSections.empty()) return;
    for (const auto& ref : _spawnZombies) {
        if (ZombieNPC* zombie = ref.Get()) engine::Object::Destroy(zombie->gameObject());
    }
    _spawnZombies.clear();
    std::vector<ZombieSpawn*> spawns = Gather(&ZombieLevelSection::ZombieSpawns);
    if (static_cast<int>(spawns.size()) < amount)
        engine::Log::Warn("Zombie room '{}' has {} zombie spawns for {} zombies", gameObject()->Path(), spawns.size(), amount);
    // Stops at whichever runs out first: 5 zombies wanted on 3 spawns logs the warning and makes
    // 3.
    for (int i = 0; i < amount && !spawns.empty(); ++i) {
        ZombieSpawn* spawn = TakeDrawn(spawns);
        engine::GameObject* made = engine::ContentStore::Instance().Instantiate(zombiePrefab, transform());
        ZombieNPC* zombie = made ? made->GetComponent<ZombieNPC>() : nullptr;
        if (!zombie) {
            engine::Log::Error("Zombie room '{}': the template '{}' makes no zombie", gameObject()->Path(), zombiePrefab);
            if (made) engine::Object::Destroy(made);
            // Gives up on the whole batch, since the remaining rounds would use the same template.
            return;
        }
        made->transform()->SetPositionAndRotation(spawn->transform()->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The agent is moved along with the transform so that both agree on where the zombie
        // stands.
        if (auto* agent = made->GetComponent<engine::NavMeshAgent>()) agent->Warp(spawn->transform()->position());
        _spawnZombies.emplace_back(zombie);
        // Must come after the placing: Init detaches the home marker from the zombie, and a marker
        // detached earlier would not follow it to its spawn.
        zombie->Init();
    }
}

void ZombieRoom::SetItems() {
    if (_keys.empty() || _spawnedSections.empty()) return;
    std::vector<KeySpawn*> spawns = Gather(&ZombieLevelSection::KeySpawns);
    // The door key draws before the bats, so it gets a spot even if there is just one. In that
    // case the list is then empty and the bats are hidden.
    if (KeySpawn* spawn = TakeDrawn(spawns); spawn && _keys[0]) _keys[0]->transform()->SetPosition(spawn->transform()->position());
    bool first = true;
    for (const auto& ref : _bats) {
        LimitedItem* bat = ref.Get();
        const int index = DrawIndexSkippingLast(static_cast<int>(spawns.size()));
        // The first entry in the list is placed whenever a spot is left; each later one needs a
        // roll above 0.7, about three in ten for an even roll between 0 and 1.
        const bool placed = first || engine::Random::Value() > 0.7f;
        first = false;
        if (!bat) continue;
        if (placed && !spawns.empty()) {
            bat->transform()->SetPosition(spawns[index]->transform()->position());
            bat->gameObject()->SetActive(true);
            // Taken in an earlier room, it is shown again where it now lies.
            TriggerSpawn(bat);
            // The spot is used up, so the next bat cannot land on this one.
            spawns.erase(spawns.begin() + index);
        } else {
            bat->gameObject()->SetActive(false);
        }
    }
    TriggerSpawn(_keys[0].Get());
}

void ZombieRoom::SetPrankel(const std::string& cagePrefab) {
    // An empty name is how the room manager asks for a room without a cage.
    if (cagePrefab.empty()) return;
    std::vector<PrankelSpawn*> spawns = Gather(&ZombieLevelSection::PrankelSpawns);
    engine::Log::Info("Zombie room '{}' has {} cage spots", gameObject()->Path(), spawns.size());
    if (spawns.size() < 2) {
        engine::Log::Warn("Zombie room '{}' needs two cage spots for a cage and its key; it gets no cage", gameObject()->Path());
        return;
    }
    // Two spots are certain from here on, so the key's draw further down still finds one, and not
    // the cage's.
    PrankelSpawn* spot = TakeDrawn(spawns);
    engine::GameObject* made = engine::ContentStore::Instance().Instantiate(cagePrefab, transform());
    PrankelCageController* cage = made ? made->GetComponent<PrankelCageController>() : nullptr;
    if (!cage) {
        engine::Log::Error("Zombie room '{}': the template '{}' makes no cage", gameObject()->Path(), cagePrefab);
        if (made) engine::Object::Destroy(made);
        return;
    }
    made->transform()->SetPositionAndRotation(spot->transform()->position(), spot->transform()->rotation());
    _prankel = cage;
    cage->Init();
    PrankelSpawn* keySpot = TakeDrawn(spawns);
    // The second bound key belongs to the cage, the first to the door. The cage stays even when no
    // second key is bound.
    LimitedItem* cageKey = _keys.size() > 1 ? _keys[1].Get() : nullptr;
    if (cageKey && keySpot) {
        cageKey->transform()->SetPosition(keySpot->transform()->position());
        TriggerSpawn(cageKey);
    }
}

void ZombieRoom::BindItems(const std::vector<engine::Ref<LimitedItem>>& keys, const std::vector<engine::Ref<LimitedItem>>& bats) {
    _keys = keys;
    _bats = bats;
}

// --- play ---

void ZombieRoom::Tick() {
    // This is what drives the zombies' state machines, so they stand still in a room that is not
    // ticked. A wind-up routine does not depend on it and has to be called off through
    // ResetZombies.
    for (size_t i = 0; i < _spawnZombies.size(); ++i) {
        if (ZombieNPC* zombie = _spawnZombies[i].Get()) zombie->Tick();
    }
    if (PrankelCageController* cage = _prankel.Get()) cage->Tick();
}

void ZombieRoom::ResetZombies() {
    for (const auto& ref : _spawnZombies) {
        if (ZombieNPC* zombie = ref.Get()) zombie->ResetCatch();
    }
}

// Sections and zombies are left in place; the next Build and SpawnZombies destroy and replace
// them.
void ZombieRoom::Reset() {
    if (PrankelCageController* cage = _prankel.Get()) engine::Object::Destroy(cage->gameObject());
    _prankel = {};
    DisableTrigger();
}

}  // namespace game
