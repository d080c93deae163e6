#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Routine.h"
#include "flow/kits/runner/IActivate.h"
#include "world/character/Character.h"
#include "world/obstacles/Obstacle.h"
#include "world/openables/IReset.h"

#include <glm/glm.hpp>

namespace game {

/// A shopper wandering down the aisle toward the player once its section is reached; run
/// into, it stops, takes it badly and steps aside. Its section's reset puts it back.
class GroceryCartShopper : public engine::Component, public IReset, public IActivate {
public:
    static constexpr float kSideStep = 2.0f;
    static constexpr float kWalkAway = 50.0f;

    void Activate() override;
    void Reset() override;
    /// Bound to the shopper being run into.
    void Collide();

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_obstacle", _obstacle);
        f("target", _target);
        f("Trigger", _trigger);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Activate", &GroceryCartShopper::Activate);
        m("Reset", &GroceryCartShopper::Reset);
        m("Collide", &GroceryCartShopper::Collide);
    }

private:
    Character* Body();
    Movement* Mover();
    void SetHittable(bool hittable);
    engine::Routine CollideRoutine();

    engine::Ref<Character> _character;
    engine::Ref<Obstacle> _obstacle;
    glm::vec3 _target{0.0f, 0.0f, -50.0f};
    engine::Ref<engine::Collider> _trigger;
};

}  // namespace game
