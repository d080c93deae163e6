#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace game {

/// A part of the pool's deck: while the player was last in it, swimmers climbing back in
/// appear at its spawn points, near the player.
class SpawnTrigger : public engine::Component {
public:
    /// The trigger the player entered last; a Ref, so one of a scene already left reads none.
    static inline engine::Ref<SpawnTrigger> Active;

    const std::vector<engine::Ref<engine::Transform>>& AvailableSpawns() const { return _availableSpawns; }

    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("AvailableSpawns", _availableSpawns);
    }

private:
    std::vector<engine::Ref<engine::Transform>> _availableSpawns;
};

}  // namespace game
