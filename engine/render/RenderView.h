#pragma once

#include "engine/physics/Bounds.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

class Camera;

/// Where a frame is seen from: the camera's pose and lens at the target's aspect, as the
/// matrices the renderer draws with (OpenGL clip space: the camera's +Z forward becomes -Z),
/// and the frustum for culling.
struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    int width = 1;
    int height = 1;
    /// Inward-facing planes (xyz normal, w offset): left, right, bottom, top, near, far.
    std::array<glm::vec4, 6> planes{};

    /// The view of a camera onto a target of that many pixels.
    static RenderView Of(const Camera& camera, int width, int height);
    /// Whether any of the box may be inside the frustum.
    bool Sees(const Bounds& bounds) const;
    /// Distance in front of the camera along its forward axis.
    float Depth(const glm::vec3& point) const { return glm::dot(point - position, forward); }
};

/// The world box around a local box carried by a matrix.
Bounds TransformBounds(const Bounds& local, const glm::mat4& matrix);

}  // namespace engine
