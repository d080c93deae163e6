#pragma once

#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Transform;
}

namespace game {

/// A snapshot of a transform's pose, taken when made, that can be put back. Neither reset
/// restores the scale.
class InitialTransform {
public:
    explicit InitialTransform(engine::Transform* transform);

    glm::vec3 Position{0.0f};
    glm::vec3 EulerAngle{0.0f};
    glm::vec3 Scale{1.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 LocalPosition{0.0f};
    glm::vec3 LocalEulerAngle{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};

    /// World position, then world rotation, then world Euler angles.
    void Reset() const;
    /// Local position, then local rotation, then local Euler angles.
    void ResetLocal() const;

private:
    engine::Ref<engine::Transform> _transform;
};

}  // namespace game
