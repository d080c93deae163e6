/*
 * Turns a radius, a height and an axis index into a capsule. Queries treat it as a world-space
 * segment with a radius around it: WorldSegment gives the ends, WorldRadius the thickness, and
 * bounds and ClosestPoint build on both. CreateShape repeats the arithmetic for Bullet from the
 * scale it is handed, without position or rotation, so the two must be changed together.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(CapsuleCollider);

namespace {

// Largest absolute scale on the two axes across the capsule, since its cross-section has to stay
// round. Scale (2, 5, 3) with axis 1 clears the 5 and gives 3.
float AcrossAxis(const glm::vec3& scale, int axis) {
    glm::vec3 s = glm::abs(scale);
    s[axis] = 0.0f;
    return std::max({s.x, s.y, s.z});
}

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    glm::vec3 ab = b - a;
    float lengthSquared = glm::dot(ab, ab);
    // The ends coincide when the capsule is no taller than its diameter; the division below would
    // then be by zero.
    if (lengthSquared <= 0.0f) return a;
    float t = std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
    return a + ab * t;
}

}  // namespace

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("Capsule direction {} on '{}' is not 0, 1 or 2", axis, gameObject() ? gameObject()->Path() : "?");
        return;
    }
    _direction = axis;
    ShapeChanged();
}

// Fields hands out _direction by reference, past the check in SetDirection, so the value is
// clamped before it indexes a vector.
int CapsuleCollider::Axis() const { return std::clamp(_direction, 0, 2); }

float CapsuleCollider::WorldRadius() const { return std::abs(_radius) * AcrossAxis(transform()->lossyScale(), Axis()); }

void CapsuleCollider::WorldSegment(glm::vec3& a, glm::vec3& b) const {
    glm::vec3 scale = glm::abs(transform()->lossyScale());
    // Height counts both caps, so one radius comes off each half: height 2 and radius 0.5 at scale
    // 1 give 2 * 0.5 - 0.5 = 0.5. A negative result becomes 0, which leaves a sphere.
    float half = std::max(std::abs(_height) * scale[Axis()] * 0.5f - WorldRadius(), 0.0f);
    glm::vec3 axis(0.0f);
    axis[Axis()] = 1.0f;
    glm::vec3 c = WorldCenter();
    glm::vec3 along = transform()->rotation() * axis * half;
    a = c - along;
    b = c + along;
}

Bounds CapsuleCollider::bounds() const {
    glm::vec3 a, b;
    WorldSegment(a, b);
    glm::vec3 r(WorldRadius());
    return Bounds::FromMinMax(glm::min(a, b) - r, glm::max(a, b) + r);
}

glm::vec3 CapsuleCollider::ClosestPoint(const glm::vec3& point) const {
    glm::vec3 a, b;
    WorldSegment(a, b);
    glm::vec3 q = ClosestOnSegment(a, b, point);
    glm::vec3 d = point - q;
    float r = WorldRadius();
    float length = glm::length(d);
    // Besides handling inside points, this keeps a zero length out of the division below.
    if (length <= r) return point;
    return q + d * (r / length);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    int axis = Axis();
    // The floor keeps the radius above zero when the field or the scale is zero.
    float radius = std::max(std::abs(_radius) * AcrossAxis(scale, axis), 1e-4f);
    // Bullet wants the distance between the cap centres, not the full height: height 2 and radius
    // 0.5 give 1.
    float cylinder = std::max(std::abs(_height) * std::abs(scale[axis]) - 2.0f * radius, 0.0f);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace engine
