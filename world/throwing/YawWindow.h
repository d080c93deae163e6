#pragma once

#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace game {

/// The world yaw, in degrees (-180, 180], of the look from one point toward another
/// (0 along +z, 90 along +x).
float YawToward(const glm::vec3& from, const glm::vec3& to);

/// Turns the pivot to look at the point on its own height when the look's world yaw lies in
/// the window (min exclusive, max inclusive, so (-180, 180) lets every direction through).
/// Nothing turns when the point is the pivot's own position or the yaw is outside. True when
/// it turned.
bool TurnWithinYawWindow(engine::Transform& pivot, const glm::vec3& lookPoint, const glm::vec2& window);

}  // namespace game
