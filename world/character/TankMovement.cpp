/*
 * Applies stick input to either the turret's world yaw or the barrel's local pitch, scaled by
 * frame time, while Update refreshes the movement stats before managing energy.
 */
#include "world/character/TankMovement.h"

#include "engine/Time.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_COMPONENT(TankMovement);

namespace {

/// An angle read back in [0, 360) as -180..180, so a clamp near 0 holds.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

void TankMovement::Update() {
    UpdateMoveStats();
    ManageEnergy();
}

void TankMovement::ProcessMove(const glm::vec3& v) {
    float dt = engine::Time::deltaTime;
    // The larger axis wins, so a diagonal push moves one part only; a tie goes to the barrel.
    if (std::abs(v.x) > std::abs(v.z)) {
        engine::Transform* turret = _turret.Get();
        MovementType* style = CurrentMovement();
        if (!turret || !style) return;
        glm::vec3 euler = turret->eulerAngles();
        euler.y += v.x * dt * style->Speed();
        turret->SetEulerAngles(euler);
        return;
    }
    engine::Transform* barrel = _barrel.Get();
    if (!barrel) return;
    glm::vec3 euler = barrel->localEulerAngles();
    // A stored 359 reads as -1 and clamps to 0, where the raw angle would jump to 20.
    euler.z = std::clamp(Signed(euler.z) + v.z * dt * _raiseSpeed, 0.0f, kMaxBarrelRaise);
    barrel->SetLocalEulerAngles(euler);
}

}  // namespace game
