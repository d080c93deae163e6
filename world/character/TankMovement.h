#pragma once

#include "engine/core/Ref.h"
#include "world/character/JoystickMovement.h"

namespace game {

/// A stick-driven turret: sideways input turns the turret at the current style's speed
/// (degrees per second), forward and back raise and lower the barrel within 0..20 degrees.
class TankMovement : public JoystickMovement {
public:
    static constexpr float kMaxBarrelRaise = 20.0f;

    void ProcessMove(const glm::vec3& targetPosition) override;

    void Update() override;

    template <class F>
    void Fields(F& f) {
        JoystickMovement::Fields(f);
        f("_raiseSpeed", _raiseSpeed);
        f("_turret", _turret);
        f("_barrel", _barrel);
    }

private:
    float _raiseSpeed = 15.0f;
    engine::Ref<engine::Transform> _turret;
    engine::Ref<engine::Transform> _barrel;
};

}  // namespace game
