#pragma once

#include <glm/glm.hpp>

namespace game {

/// What the on-screen stick drives: a drag starts, moves once per frame with
/// (horizontal, 0, vertical) in -1..1 along the world's x and z axes, and ends.
class IJoystickMovement {
public:
    virtual ~IJoystickMovement() = default;
    virtual void ProcessStart() = 0;
    virtual void ProcessMove(const glm::vec3& targetPosition) = 0;
    virtual void ProcessEnd() = 0;
};

}  // namespace game
