#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// What a ray struck. The collider pointer lives for the frame of the query; keep a Ref to
/// hold it longer.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    /// The hit collider's body, or null for a static collider.
    Rigidbody* rigidbody() const;
    /// The hit collider's transform (null when nothing was hit).
    Transform* transform() const;
};

}  // namespace engine
