#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch. The normal points from the other collider toward
/// this one; separation is negative while they overlap.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A contact as OnCollisionEnter/Stay/Exit receive it, seen from the receiving side: the other
/// collider and the velocity of the other body relative to this one, taken before the step
/// that brought them together (so a landing reports its impact speed).
class Collision {
public:
    Collision(Collider* other, const glm::vec3& relativeVelocity, std::vector<ContactPoint> contacts)
        : _other(other), _relativeVelocity(relativeVelocity), _contacts(std::move(contacts)) {}

    Collider* collider() const { return _other; }
    GameObject* gameObject() const;
    Transform* transform() const;
    /// The other collider's body, or null when it is static.
    Rigidbody* rigidbody() const;
    const glm::vec3& relativeVelocity() const { return _relativeVelocity; }
    float relativeSpeed() const { return glm::length(_relativeVelocity); }
    const std::vector<ContactPoint>& contacts() const { return _contacts; }
    int contactCount() const { return static_cast<int>(_contacts.size()); }
    ContactPoint GetContact(int index) const;

private:
    Collider* _other;
    glm::vec3 _relativeVelocity;
    std::vector<ContactPoint> _contacts;
};

}  // namespace engine
