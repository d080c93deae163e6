#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {

class Animator;

/// The third-person character: told each frame the velocity its owner wants (an agent's
/// desired velocity, a stick direction), it turns the body toward it and feeds the animator
/// (on its object or a child) "Forward" (0..1, how fast it goes the way it faces) and "Turn"
/// (-1..1, how hard it turns, right positive). A zero velocity stands it still, facing as it was.
class CharacterDriver : public Component {
public:
    /// One frame's movement request, on game time. Crouching and jumping are accepted for
    /// callers that pass them; this character does neither.
    void Move(const glm::vec3& desiredVelocity, bool crouch = false, bool jump = false, bool rotate = true);

    float forwardAmount() const { return _forward; }
    float turnAmount() const { return _turn; }

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        f("_movingTurnSpeed", _movingTurnSpeed);
        f("_stationaryTurnSpeed", _stationaryTurnSpeed);
        f("_fullSpeed", _fullSpeed);
        f("_animatorDamping", _animatorDamping);
    }

private:
    Animator* FindAnimator();

    float _movingTurnSpeed = 360.0f;      // degrees per second at full forward
    float _stationaryTurnSpeed = 180.0f;  // degrees per second turning on the spot
    float _fullSpeed = 1.0f;              // speed that reads as full forward
    float _animatorDamping = 0.1f;        // seconds for the animator values to follow
    float _forward = 0.0f;
    float _turn = 0.0f;
    Ref<Animator> _animator;
};

}  // namespace engine
