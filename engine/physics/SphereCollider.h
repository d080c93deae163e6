#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return _radius; }
    /// Takes effect at the next step or query (growing triggers change it every frame).
    void SetRadius(float radius);

    Bounds bounds() const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

    template <class F>
    void Fields(F& f) {
        Collider::Fields(f);
        f("_center", _center);
        f("_radius", _radius);
    }

protected:
    glm::vec3 ShapeCenter() const override { return _center; }
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    float WorldRadius() const;

    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
};

}  // namespace engine
