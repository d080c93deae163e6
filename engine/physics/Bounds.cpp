/*
 * Does the arithmetic of axis-aligned boxes: changes and tests mostly go through the min and max
 * corners, which FromMinMax turns back into centre and half sizes.
 */
#include "engine/physics/Bounds.h"

namespace engine {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    Bounds b;
    b.center = (min + max) * 0.5f;
    b.extents = (max - min) * 0.5f;
    return b;
}

// A default box is a point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(const glm::vec3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

// An amount of 2 turns a size of 4 into 6.
void Bounds::Expand(float amount) { extents += glm::vec3(amount * 0.5f); }

bool Bounds::Intersects(const Bounds& other) const {
    glm::vec3 a0 = min(), a1 = max(), b0 = other.min(), b1 = other.max();
    // Boxes that only touch also count as intersecting.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

bool Bounds::Contains(const glm::vec3& point) const {
    glm::vec3 a0 = min(), a1 = max();
    return point.x >= a0.x && point.x <= a1.x && point.y >= a0.y && point.y <= a1.y && point.z >= a0.z &&
           point.z <= a1.z;
}

glm::vec3 Bounds::ClosestPoint(const glm::vec3& point) const { return glm::clamp(point, min(), max()); }

}  // namespace engine
