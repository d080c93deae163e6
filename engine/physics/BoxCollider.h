/*
 * Keeps a box as a local centre and size, and fills in the Collider interface with it: one set of
 * overrides answers world-space queries, the other gives the base class the centre offset and the
 * Bullet shape.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box, sized in the object's local space.
class BoxCollider : public Collider {
public:
    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& size() const { return _size; }
    void SetSize(const glm::vec3& size);

    Bounds bounds() const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;
    void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

    // Base fields come first. CopyColliders walks this list twice and pairs fields by position, so
    // which fields are visited, and in what order, must not depend on their values.
    template <class F>
    void Fields(F& f) {
        Collider::Fields(f);
        f("_center", _center);
        f("_size", _size);
    }

protected:
    glm::vec3 ShapeCenter() const override { return _center; }
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    /// Half sizes along the object's axes, in world units.
    glm::vec3 WorldHalfExtents() const;
    void WorldCorners(glm::vec3 corners[8]) const;

    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
};

}  // namespace engine
