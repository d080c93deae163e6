#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CheckPointController;

/// Test-scene glue: a pad that switches its race on and starts it when the player steps on
/// it while no race is under way. The marathon zone activity replaces it.
class RaceStartPad : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_race", _race);
    }

private:
    engine::Ref<CheckPointController> _race;
};

}  // namespace game
