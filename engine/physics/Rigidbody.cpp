/*
 * Connects a body component to its Bullet counterpart, which the physics world owns the handling
 * of. Enabling registers the component with the world chosen by WorldFor, and disabling or
 * destroying it unregisters it. Property setters store the value and notify the world, whereas
 * velocity, force and sleep calls first ask the world for the Bullet body through Realize. Outside
 * a world, velocities are still remembered but forces and torques are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/serialization/Register.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

ENGINE_COMPONENT(Rigidbody);

using internal::ToBullet;
using internal::ToGlm;

Rigidbody::~Rigidbody() {
    // Covers a component destroyed while still registered, so the world is not left with a pointer
    // to it.
    if (_world) _world->Unregister(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsModule* physics = PhysicsModule::Current()) physics->WorldFor(*gameObject()).Register(*this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->Unregister(*this);
}

void Rigidbody::PropertiesChanged() {
    // Without a world the stored fields are enough, as there is nothing to notify.
    if (_world) _world->Changed(*this);
}

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    PropertiesChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    PropertiesChanged();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    // Setting the same value again does not notify the world.
    if (_isKinematic == isKinematic) return;
    _isKinematic = isKinematic;
    PropertiesChanged();
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    PropertiesChanged();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _angularDrag = angularDrag;
    PropertiesChanged();
}

void Rigidbody::SetConstraints(int constraints) {
    _constraints = constraints;
    PropertiesChanged();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _collisionDetection = mode;
    PropertiesChanged();
}

glm::vec3 Rigidbody::velocity() const {
    // While simulated, Bullet holds the current value and _velocity may be out of date, so the
    // stored copy is used only when the body is not in the world.
    if (_proxy && _proxy->inWorld) return ToGlm(_proxy->body->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    // Stored even without a body, so a velocity set before the component is enabled is not lost.
    _velocity = velocity;
    if (btRigidBody* body = _world ? _world->Realize(*this) : nullptr) {
        body->setLinearVelocity(ToBullet(velocity));
        // A sleeping body would not move with its new velocity. Passing true forces activation
        // even for kinematic bodies, which Bullet otherwise skips.
        body->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (_proxy && _proxy->inWorld) return ToGlm(_proxy->body->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    _angularVelocity = angularVelocity;
    if (btRigidBody* body = _world ? _world->Realize(*this) : nullptr) {
        body->setAngularVelocity(ToBullet(angularVelocity));
        body->activate(true);
    }
}

glm::vec3 Rigidbody::position() const { return transform()->position(); }
glm::quat Rigidbody::rotation() const { return transform()->rotation(); }
// Only the transform is written here; the Bullet body is not touched directly.
void Rigidbody::MovePosition(const glm::vec3& position) { transform()->SetPosition(position); }
void Rigidbody::MoveRotation(const glm::quat& rotation) { transform()->SetRotation(rotation); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* body = _world ? _world->Realize(*this) : nullptr;
    // Nothing is stored for later: a push on a body without a world, or on a kinematic one, has no
    // effect.
    if (!body || _isKinematic) return;
    btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides force by mass, so multiplying first gives the requested acceleration:
            // 3 on a mass of 2 becomes a force of 6. The floor keeps the factor above zero for a
            // zero or negative mass.
            body->applyCentralForce(f * std::max(_mass, 1e-4f));
            break;
        case ForceMode::Impulse:
            // Changes velocity at once by the impulse divided by mass: 6 on a mass of 2 adds 3.
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting velocity directly bypasses the linear factor that Bullet applies to forces
            // and impulses, so it is multiplied in here to keep locked axes still.
            body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* body = _world ? _world->Realize(*this) : nullptr;
    if (!body || _isKinematic) return;
    btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Bullet stores the inverse inertia. Inverting it gives the inertia tensor, which
            // turns an angular acceleration into the torque that produces it.
            body->applyTorque(body->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // As with linear velocity, the angular factor is applied by hand so that locked axes
            // gain no spin.
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return _proxy && _proxy->inWorld && _proxy->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* body = _world ? _world->Realize(*this) : nullptr;
    if (!body || _isKinematic) return;
    // Velocities are cleared first, so the body does not resume its old motion when it is woken.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = _world ? _world->Realize(*this) : nullptr) body->activate(true);
}

}  // namespace engine
