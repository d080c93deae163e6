/*
 * Slides a keeper along the world x axis from stick input and clamps it between two bounds.
 * Enabling hands the stored target to the base mover as its block target and disabling takes it
 * away. The joystick override passes this mover to the controls view, or null to give the stick
 * back.
 */
#include "world/character/GoalieMovement.h"

#include "engine/Time.h"
#include "engine/animation/CharacterDriver.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/serialization/Register.h"
#include "flow/hud/PlayerControlsView.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(GoalieMovement);

void GoalieMovement::OnEnable() {
    BaseMovement::OnEnable();
    // SetTarget only stores its value; this is where the stored target reaches the base mover.
    SetBlockTarget(_target.Get());
}

void GoalieMovement::OnDisable() {
    BaseMovement::OnDisable();
    SetBlockTarget(nullptr);
}

void GoalieMovement::SetOverrideJoystick() {
    if (PlayerControlsView* controls = PlayerControlsView::Instance.Get()) controls->UpdateJoystickOverride(this);
}

void GoalieMovement::ResetOverrideJoystick() {
    if (PlayerControlsView* controls = PlayerControlsView::Instance.Get()) controls->UpdateJoystickOverride(nullptr);
}

// The bounds may be authored in either order, since std::clamp needs the lower one first: (4, -4)
// works like (-4, 4).
float GoalieMovement::Clamp(float x) const { return std::clamp(x, std::min(_bounds.x, _bounds.y), std::max(_bounds.x, _bounds.y)); }

void GoalieMovement::ProcessMove(const glm::vec3& input) {
    if (Stunned() || input.x == 0.0f) return;
    engine::NavMeshAgent* agent = Agent();
    const float speed = agent ? agent->speed() : 0.0f;
    const float dt = engine::Time::deltaTime;
    // The side comes from x alone, the size from the whole stick vector. With speed 5, a frame of
    // 0.02 s and input (-0.5, 0, 0), the step is -0.05.
    const float step = dt * glm::length(input) * (input.x > 0.0f ? 1.0f : -1.0f) * speed;
    engine::Transform* body = transform();
    if (_localSpace) {
        glm::vec3 local = body->localPosition();
        glm::vec3 world = body->position() + glm::vec3(step, 0.0f, 0.0f);
        // The step is along the world x axis; only the bound is read in the parent's frame.
        engine::Transform* parent = body->parent();
        glm::vec3 moved = parent ? parent->InverseTransformPoint(world) : world;
        moved.x = Clamp(moved.x);
        moved.y = local.y;
        moved.z = local.z;
        body->SetLocalPosition(moved);
    } else {
        glm::vec3 position = body->position();
        position.x = Clamp(position.x + step);
        body->SetPosition(position);
    }
    // Dividing by the frame time turns the step back into a velocity, so a frame of zero length
    // must be skipped.
    if (auto* driver = gameObject()->GetComponent<engine::CharacterDriver>(); driver && dt > 0.0f)
        driver->Move(glm::vec3(step / dt, 0.0f, 0.0f), false, false, false);
}

}  // namespace game
