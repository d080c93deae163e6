#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class btCollisionShape;

namespace engine {

class Rigidbody;

namespace internal {
class PhysicsWorld;
struct ColliderProxy;
}  // namespace internal

/// A collision volume of a game object. Without a Rigidbody on the object or an ancestor it is
/// static; with one it moves with that body. A trigger reports OnTriggerEnter/Exit instead of
/// colliding. The collider takes part while it is enabled on an active object: disabling or
/// destroying it inside a volume sends no exit, enabling it inside one sends a new enter.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    float friction() const { return _friction; }
    void SetFriction(float friction);
    float bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    /// The body this collider moves with (on its object or the nearest ancestor), or null.
    Rigidbody* attachedRigidbody() const;
    /// The world-space box around the collider.
    virtual Bounds bounds() const = 0;
    /// The point of the collider nearest to the given point; the point itself when inside.
    virtual glm::vec3 ClosestPoint(const glm::vec3& point) const = 0;
    /// The collider's surface as world-space triangles, appended (navigation builds from
    /// these). Rounded shapes give their bounding box.
    virtual void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        f("_isTrigger", _isTrigger);
        f("_friction", _friction);
        f("_bounciness", _bounciness);
    }

protected:
    /// Subclasses call this when a field that shapes the collider changes at run time.
    void ShapeChanged();
    /// Offset of the shape from the object's origin, in the object's local (unscaled) space.
    virtual glm::vec3 ShapeCenter() const { return glm::vec3(0.0f); }
    /// The collision shape at the object's current world scale, centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    /// The world position of ShapeCenter.
    glm::vec3 WorldCenter() const;

private:
    friend class internal::PhysicsWorld;
    friend class PhysicsModule;

    internal::PhysicsWorld* _world = nullptr;
    internal::ColliderProxy* _proxy = nullptr;
    bool _isTrigger = false;
    float _friction = 0.6f;
    float _bounciness = 0.0f;
};

/// Adds a box's twelve triangles (outward winding) to a triangle list.
void AppendBoxTriangles(const glm::vec3 corners[8], std::vector<glm::vec3>& vertices, std::vector<int>& indices);

}  // namespace engine
