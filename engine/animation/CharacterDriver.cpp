/*
 * Turns a wanted velocity into a body rotation and two smoothed animator values. Move flattens the
 * velocity, splits it into an amount and a direction, and takes the direction into the body's
 * space, where the angle and the forward share are read. The smoothed values carry over from call
 * to call; the body's position is not changed here.
 */
#include "engine/animation/CharacterDriver.h"

#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/util/VectorMath.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(CharacterDriver);

namespace {

// Values approach their target over the damping time, whatever the frame rate.
float Damp(float current, float target, float damping, float dt) {
    // Zero damping means no smoothing, and returning early also avoids dividing by it.
    if (damping <= 0.0f || dt <= 0.0f) return target;
    return current + (target - current) * (1.0f - std::exp(-dt / damping));
}

}  // namespace

void CharacterDriver::Awake() { FindAnimator(); }

Animator* CharacterDriver::FindAnimator() {
    if (!_animator) _animator = gameObject()->GetComponentInChildren<Animator>(true);
    return _animator.Get();
}

void CharacterDriver::Move(const glm::vec3& desiredVelocity, bool /*crouch*/, bool /*jump*/, bool rotate) {
    float dt = Time::deltaTime;
    Transform* body = transform();
    glm::vec3 flat = Horizontal(desiredVelocity);
    // The floor keeps the division valid for a full speed of 0.
    float amount = std::min(glm::length(flat) / std::max(_fullSpeed, 1e-4f), 1.0f);
    glm::vec3 direction = SafeNormalize(flat);
    glm::vec3 local = glm::inverse(body->rotation()) * direction;
    // Angle from the facing to the wanted direction, right positive.
    float angle = direction == glm::vec3(0.0f) ? 0.0f : std::atan2(local.x, local.z);
    // A direction 60 degrees off the facing gives half the amount; one behind the body gives 0, so
    // it turns at the stationary rate first.
    float forwardTarget = std::max(local.z, 0.0f) * amount;
    float turnTarget = std::clamp(angle / glm::half_pi<float>(), -1.0f, 1.0f);

    if (rotate && angle != 0.0f) {
        float turnSpeed = glm::mix(_stationaryTurnSpeed, _movingTurnSpeed, forwardTarget);
        float maxTurn = glm::radians(turnSpeed) * dt;
        // Limiting the step to the angle itself keeps a long frame from turning past the wanted
        // direction.
        float turn = std::clamp(angle, -maxTurn, maxTurn);
        body->SetRotation(body->rotation() * glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)));
    }

    _forward = Damp(_forward, forwardTarget, _animatorDamping, dt);
    _turn = Damp(_turn, turnTarget, _animatorDamping, dt);
    if (Animator* animator = FindAnimator()) {
        animator->SetFloat("Forward", _forward);
        animator->SetFloat("Turn", _turn);
    }
}

}  // namespace engine
