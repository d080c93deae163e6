/*
 * Answers questions about the other side of a contact by asking the other collider, or gives null
 * without one; a contact index out of range yields a default ContactPoint.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

namespace engine {

GameObject* Collision::gameObject() const { return _other ? _other->gameObject() : nullptr; }
Transform* Collision::transform() const { return _other ? _other->transform() : nullptr; }
Rigidbody* Collision::rigidbody() const { return _other ? _other->attachedRigidbody() : nullptr; }

ContactPoint Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount()) return {};
    return _contacts[static_cast<size_t>(index)];
}

}  // namespace engine
