#include "engine/util/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec2 SafeNormalize(const glm::vec2& v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(length > kNormalizeEpsilon) || !std::isfinite(length)) return glm::vec2(0.0f);
    return v / length;
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > kNormalizeEpsilon) || !std::isfinite(length)) return glm::vec3(0.0f);
    return v / length;
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    float length = glm::length(v);
    if (length <= maxLength || length <= 0.0f) return v;
    return v * (maxLength / length);
}

glm::vec3 RotateTowards(const glm::vec3& from, const glm::vec3& to, float maxRadians) {
    glm::vec3 a = SafeNormalize(from);
    glm::vec3 b = SafeNormalize(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) return from;
    float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    if (angle <= maxRadians) return b * glm::length(from);
    glm::vec3 axis = glm::cross(a, b);
    // Opposite directions: any perpendicular turns the way; up keeps it on the ground.
    if (glm::length(axis) < 1e-6f) axis = glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::angleAxis(maxRadians, glm::normalize(axis)) * from;
}

glm::quat TurnOnGround(const glm::quat& rotation, const glm::vec3& toTarget, float maxRadians) {
    glm::vec3 facing = RotateTowards(rotation * glm::vec3(0.0f, 0.0f, 1.0f), toTarget, maxRadians);
    glm::vec3 flat = SafeNormalize(Horizontal(facing));
    if (flat == glm::vec3(0.0f)) return rotation;
    return glm::angleAxis(std::atan2(flat.x, flat.z), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace engine
