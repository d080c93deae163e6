/*
 * Gathers a section's zombie, key and cage markers once on waking, so that its getters hand out
 * stored lists.
 */
#include "minigames/zombies/ZombieLevelSection.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(ZombieLevelSection);

namespace {

// Wraps raw pointers in Refs, keeping their order and count.
template <class T>
std::vector<engine::Ref<T>> Refs(const std::vector<T*>& found) {
    return {found.begin(), found.end()};
}

}  // namespace

void ZombieLevelSection::Awake() {
    _zombieSpawns = Refs(MarkersOf<ZombieSpawn>(*gameObject()));
    _keySpawns = Refs(MarkersOf<KeySpawn>(*gameObject()));
    _prankelSpawns = Refs(MarkersOf<PrankelSpawn>(*gameObject()));
}

}  // namespace game
