/*
 * Provides the geometry of a box that can be turned and scaled: WorldCorners supplies the corners
 * for the bounds and triangles, while CreateShape builds the Bullet shape from the scale it is
 * given.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(BoxCollider);

void BoxCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}

// The absolute value keeps the half sizes positive under a mirroring scale.
glm::vec3 BoxCollider::WorldHalfExtents() const { return glm::abs(_size * transform()->lossyScale()) * 0.5f; }

void BoxCollider::WorldCorners(glm::vec3 corners[8]) const {
    glm::vec3 c = WorldCenter();
    glm::quat r = transform()->rotation();
    glm::vec3 h = WorldHalfExtents();
    glm::vec3 ax = r * glm::vec3(h.x, 0, 0), ay = r * glm::vec3(0, h.y, 0), az = r * glm::vec3(0, 0, h.z);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the sides: 5 is binary 101, so +ax, -ay, +az.
        corners[i] = c + (i & 1 ? ax : -ax) + (i & 2 ? ay : -ay) + (i & 4 ? az : -az);
    }
}

Bounds BoxCollider::bounds() const {
    glm::vec3 corners[8];
    WorldCorners(corners);
    glm::vec3 lo = corners[0], hi = corners[0];
    for (const glm::vec3& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Bounds::FromMinMax(lo, hi);
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& point) const {
    glm::vec3 c = WorldCenter();
    glm::quat r = transform()->rotation();
    glm::vec3 h = WorldHalfExtents();
    // In the box's own axes the box is a plain range from -h to h, so clamping finds the nearest
    // point. A point inside comes back unchanged, apart from rounding.
    glm::vec3 local = glm::inverse(r) * (point - c);
    return c + r * glm::clamp(local, -h, h);
}

void BoxCollider::AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    glm::vec3 corners[8];
    WorldCorners(corners);
    AppendBoxTriangles(corners, vertices, indices);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    // A flat side still gets a half size of 0.001. The shape holds neither centre nor rotation.
    glm::vec3 half = glm::max(glm::abs(_size * scale) * 0.5f, glm::vec3(1e-3f));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet's rounded edges sit inside the box; thin boxes need a thinner rounding.
    float smallest = std::min({half.x, half.y, half.z});
    if (smallest < shape->getMargin()) shape->setMargin(smallest * 0.5f);
    return shape;
}

}  // namespace engine
