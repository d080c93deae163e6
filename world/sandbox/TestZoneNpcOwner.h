#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "world/npc/paths/NpcPathController.h"
#include "world/stealth/AwarenessController.h"

#include <vector>

namespace game {

/// Test-scene glue: owns the test zone's NPCs until minigame NPC controllers do (the hide and
/// seek seekers replace it). It points each awareness meter at the player, resets it, and
/// ticks the meters and the walkers every frame, logging each change of a meter's state.
class TestZoneNpcOwner : public engine::Component {
public:
    void Start() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_meters", _meters);
        f("_walkers", _walkers);
    }

private:
    std::vector<engine::Ref<AwarenessController>> _meters;
    std::vector<engine::Ref<NpcPathController>> _walkers;
    std::vector<AwarenessState> _lastStates;
};

}  // namespace game
