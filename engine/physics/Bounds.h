#pragma once

#include <glm/glm.hpp>

namespace engine {

/// An axis-aligned box in world space: a centre and half sizes.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    /// From a centre and a full size, as the platform writes boxes.
    Bounds(const glm::vec3& center, const glm::vec3& size) : center(center), extents(size * 0.5f) {}
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }

    /// Grows the box to hold the point or the other box.
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    /// Grows every side by amount / 2 (the platform's convention).
    void Expand(float amount);
    bool Intersects(const Bounds& other) const;
    bool Contains(const glm::vec3& point) const;
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
};

}  // namespace engine
