/*
 * Finds the horizontal direction between two points and turns a pivot only when that direction
 * lies within a window.
 */
#include "world/throwing/YawWindow.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace game {

float YawToward(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    float yaw = glm::degrees(std::atan2(d.x, d.z));
    // atan2 can return exactly -180 for a negative zero x; folding it to 180 keeps one value for
    // straight back.
    if (yaw <= -180.0f) yaw += 360.0f;
    return yaw;
}

bool TurnWithinYawWindow(engine::Transform& pivot, const glm::vec3& lookPoint, const glm::vec2& window) {
    const glm::vec3 p = pivot.position();
    if (lookPoint == p) return false;
    const float yaw = YawToward(p, lookPoint);
    if (!(window.x < yaw && yaw <= window.y)) return false;
    pivot.LookAt({lookPoint.x, p.y, lookPoint.z});
    return true;
}

}  // namespace game
