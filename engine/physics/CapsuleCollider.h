#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along one local axis (0 = X, 1 = Y, 2 = Z); height counts both caps.
class CapsuleCollider : public Collider {
public:
    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    int direction() const { return _direction; }
    void SetDirection(int axis);

    Bounds bounds() const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

    template <class F>
    void Fields(F& f) {
        Collider::Fields(f);
        f("_center", _center);
        f("_radius", _radius);
        f("_height", _height);
        f("_direction", _direction);
    }

protected:
    glm::vec3 ShapeCenter() const override { return _center; }
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    int Axis() const;
    /// World radius, and the world end points of the capsule's inner segment.
    float WorldRadius() const;
    void WorldSegment(glm::vec3& a, glm::vec3& b) const;

    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
