#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "minigames/balloon_assault/PrankelSpawn.h"
#include "minigames/zombies/KeySpawn.h"
#include "minigames/zombies/ZombieSpawn.h"

#include <vector>

namespace game {

/// One piece of a zombie room (small, medium or large): the markers among its descendants
/// tell the room where zombies, keys, bats and cages can go.
class ZombieLevelSection : public engine::Component {
public:
    const std::vector<engine::Ref<ZombieSpawn>>& ZombieSpawns() const { return _zombieSpawns; }
    const std::vector<engine::Ref<KeySpawn>>& KeySpawns() const { return _keySpawns; }
    const std::vector<engine::Ref<PrankelSpawn>>& PrankelSpawns() const { return _prankelSpawns; }

    /// The markers of a section's object, in hierarchy order: the section's lists, and the
    /// content check's count on a template that is never woken.
    template <class T>
    static std::vector<T*> MarkersOf(const engine::GameObject& section);

    void Awake() override;

private:
    std::vector<engine::Ref<ZombieSpawn>> _zombieSpawns;
    std::vector<engine::Ref<KeySpawn>> _keySpawns;
    std::vector<engine::Ref<PrankelSpawn>> _prankelSpawns;
};

template <class T>
std::vector<T*> ZombieLevelSection::MarkersOf(const engine::GameObject& section) {
    return section.GetComponentsInChildren<T>(true);
}

}  // namespace game
