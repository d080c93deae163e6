#include "engine/util/VectorMath.h"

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

}  // namespace engine
