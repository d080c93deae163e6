#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace engine {

/// Lengths below this count as zero when a direction is asked of a vector.
inline constexpr float kNormalizeEpsilon = 1e-5f;

/// The unit vector along v, or the zero vector when v is (nearly) zero; never NaN.
glm::vec2 SafeNormalize(const glm::vec2& v);
glm::vec3 SafeNormalize(const glm::vec3& v);

/// The unsigned angle between two directions in degrees (0 to 180); 0 when either is zero.
float Angle(const glm::vec3& from, const glm::vec3& to);
/// The angle from `from` to `to` in degrees (-180 to 180), signed by the turn about `axis`
/// (about +Y, +Z to +X is +90); 0 when either is zero.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

/// v with its length capped at maxLength.
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);

/// The direction `from` turned toward `to` by at most maxRadians, keeping from's length; a
/// half turn goes about the vertical axis.
glm::vec3 RotateTowards(const glm::vec3& from, const glm::vec3& to, float maxRadians);

/// A facing turned a step toward a direction: its forward (+Z) turned by at most maxRadians,
/// then levelled so it turns about the vertical axis only. Unchanged when that leaves no
/// horizontal direction.
glm::quat TurnOnGround(const glm::quat& rotation, const glm::vec3& toTarget, float maxRadians);

/// The shortest smooth time SmoothDamp takes; below it the step would divide by almost zero.
inline constexpr float kMinSmoothTime = 1e-4f;

/// current moved a frame toward target like a critically damped spring that gets there in
/// about smoothTime seconds (kMinSmoothTime at least), never passing it; `velocity` is the
/// spring's state, kept by the caller from frame to frame. The speed stays under maxSpeed. A
/// frame of no time leaves current where it is; the result and velocity are never NaN.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

/// v with its vertical component dropped (the ground-plane part of a direction).
inline glm::vec3 Horizontal(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace engine
