/*
 * Gives a sphere collider its world-space radius, bounds and closest point, and builds the
 * matching Bullet shape. Both the geometric answers and the shape scale the radius by the largest
 * absolute axis, so they agree under uneven or mirrored scale. Setters report changes through
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(SphereCollider);

namespace {
float LargestAxis(const glm::vec3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

void SphereCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    // A repeated value does not trigger a shape change.
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

float SphereCollider::WorldRadius() const { return std::abs(_radius) * LargestAxis(transform()->lossyScale()); }

Bounds SphereCollider::bounds() const { return Bounds(WorldCenter(), glm::vec3(WorldRadius() * 2.0f)); }

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& point) const {
    glm::vec3 c = WorldCenter();
    glm::vec3 d = point - c;
    float r = WorldRadius();
    float length = glm::length(d);
    // Inside points are their own closest point. This also handles a point at the centre, where
    // the division below would be by zero.
    if (length <= r) return point;
    // With radius 1.5 and a point 6 away, the offset is scaled by 0.25 and lands on the surface.
    return c + d * (r / length);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    // The floor keeps the Bullet sphere from having zero radius when the radius or scale is zero.
    return std::make_unique<btSphereShape>(std::max(std::abs(_radius) * LargestAxis(scale), 1e-4f));
}

}  // namespace engine
