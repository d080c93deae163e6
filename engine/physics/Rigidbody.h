#pragma once

#include "engine/core/Component.h"
#include "engine/serialization/EnumNames.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace internal {
class PhysicsWorld;
struct BodyProxy;
}  // namespace internal

/// How AddForce reads its vector: a force or an acceleration over the next step, or an
/// instant impulse (a velocity change divided by the mass) or velocity change.
enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

/// Discrete steps may let a fast small body pass through thin walls; continuous ones do not.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

/// Axes a body may not move or turn along (flags, or-ed).
struct RigidbodyConstraints {
    static constexpr int kNone = 0;
    static constexpr int kFreezePositionX = 1 << 1;
    static constexpr int kFreezePositionY = 1 << 2;
    static constexpr int kFreezePositionZ = 1 << 3;
    static constexpr int kFreezeRotationX = 1 << 4;
    static constexpr int kFreezeRotationY = 1 << 5;
    static constexpr int kFreezeRotationZ = 1 << 6;
    static constexpr int kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ;
    static constexpr int kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;
    static constexpr int kFreezeAll = kFreezePosition | kFreezeRotation;
};

/// A physics body: the colliders on its object and on children without a body of their own
/// move with it. A dynamic body is moved by the simulation and writes its pose back to the
/// transform after each step; a kinematic one follows its transform (moved by code or by an
/// agent) and pushes dynamic bodies out of its way. Moving a dynamic body's transform by code
/// teleports it and keeps its velocity.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float mass);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    int constraints() const { return _constraints; }
    void SetConstraints(int constraints);
    CollisionDetectionMode collisionDetectionMode() const { return _collisionDetection; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Moves the body (and its transform) at once.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        f("_mass", _mass);
        f("_drag", _drag);
        f("_angularDrag", _angularDrag);
        f("_useGravity", _useGravity);
        f("_isKinematic", _isKinematic);
        f("_constraints", _constraints);
        f("_collisionDetection", _collisionDetection);
    }

private:
    friend class internal::PhysicsWorld;
    friend class PhysicsModule;

    void PropertiesChanged();

    internal::PhysicsWorld* _world = nullptr;
    internal::BodyProxy* _proxy = nullptr;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    int _constraints = RigidbodyConstraints::kNone;
    CollisionDetectionMode _collisionDetection = CollisionDetectionMode::Discrete;
    // Kept while the body is outside a world, and handed over when it joins one.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
};

template <>
inline constexpr auto kEnumNames<CollisionDetectionMode> = std::array<std::string_view, 2>{"Discrete", "Continuous"};
template <>
inline constexpr auto kEnumNames<ForceMode> =
    std::array<std::string_view, 4>{"Force", "Acceleration", "Impulse", "VelocityChange"};

}  // namespace engine
