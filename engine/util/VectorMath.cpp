/*
 * Helpers for directions, angles and turns, and a damped spring that moves a point toward a
 * target. The angle and turn functions normalize their inputs first and test for the zero vector,
 * so a missing direction gives a plain answer instead of NaN. The spring keeps no state of its
 * own: the velocity passed in by reference carries it from one call to the next.
 */
#include "engine/util/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec2 SafeNormalize(const glm::vec2& v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The comparison is negated so that a NaN length fails it too; an overflowed, infinite length
    // is caught by the second test.
    if (!(length > kNormalizeEpsilon) || !std::isfinite(length)) return glm::vec2(0.0f);
    return v / length;
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > kNormalizeEpsilon) || !std::isfinite(length)) return glm::vec3(0.0f);
    return v / length;
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 a = SafeNormalize(from);
    const glm::vec3 b = SafeNormalize(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) return 0.0f;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float angle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    float length = glm::length(v);
    if (length <= maxLength || length <= 0.0f) return v;
    // With v = (3, 0, 4) and a cap of 2, the length is 5 and the factor 0.4, giving (1.2, 0, 1.6).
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
    // The rotation is rebuilt from the heading alone, which drops tilt and roll: a flat direction
    // of +X gives atan2(1, 0), a quarter turn from +Z.
    return glm::angleAxis(std::atan2(flat.x, flat.z), glm::vec3(0.0f, 1.0f, 0.0f));
}

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
    // A velocity spoiled once would spoil every frame after it.
    if (!Finite(velocity)) velocity = glm::vec3(0.0f);
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime) || !Finite(current) || !Finite(target)) return current;
    smoothTime = std::isfinite(smoothTime) ? std::max(kMinSmoothTime, smoothTime) : kMinSmoothTime;
    // A NaN cap becomes 0, which holds the point where it is.
    maxSpeed = std::isnan(maxSpeed) ? 0.0f : std::max(0.0f, maxSpeed);
    // A spring handed in faster than the cap starts at the cap, or it would pass it.
    velocity = ClampMagnitude(velocity, maxSpeed);

    // The closed form of a critically damped spring over one frame, its exponential taken
    // as a polynomial that stays accurate for the frame times games see.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // For smoothTime 0.5 and a frame of 0.1, omega is 4, x is 0.4 and decay about 0.67, close to
    // exp(-0.4).
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Capping the distance caps the speed: the spring chases a nearer point on the way to the
    // target.
    const glm::vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const glm::vec3 chasing = current - change;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = chasing + (change + temp) * decay;
    // A positive dot product means the step went past the target: from 0 toward 10, a result of
    // 10.2 gives 10 * 0.2 = 2, so it snaps to 10 and stops.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0.0f);
    }
    if (!Finite(result) || !Finite(velocity)) {
        velocity = glm::vec3(0.0f);
        return current;
    }
    return result;
}

}  // namespace engine
