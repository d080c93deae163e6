/*
 * A static front for the default physics world. Calls look up the current PhysicsModule afresh and
 * forward to it, to its default scene or to its default world, so no state is kept here. Without a
 * module, setters do nothing, getters return fixed defaults, and queries run on a
 * default-constructed PhysicsScene. ClosestPoint needs no module, as it asks the collider
 * directly.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return defaultPhysicsScene().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Only receives the details the shared query fills in; this overload reports just whether
    // something was hit.
    RaycastHit hit;
    return defaultPhysicsScene().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return defaultPhysicsScene().OverlapSphere(center, radius, layerMask, triggers);
}

glm::vec3 Physics::ClosestPoint(const glm::vec3& point, const Collider& collider) { return collider.ClosestPoint(point); }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsModule* physics = PhysicsModule::Current()) physics->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsModule* physics = PhysicsModule::Current();
    // The module answers whether two layers collide, so the result is turned round. Without a
    // module no pair counts as ignored.
    return physics && !physics->LayersCollide(layerA, layerB);
}

glm::vec3 Physics::gravity() {
    PhysicsModule* physics = PhysicsModule::Current();
    // Callers still get a downward pull, not zero, when no module exists.
    return physics ? physics->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (PhysicsModule* physics = PhysicsModule::Current()) physics->SetGravity(gravity);
}

bool Physics::queriesHitTriggers() {
    PhysicsModule* physics = PhysicsModule::Current();
    // True without a module, the same as the documented default.
    return !physics || physics->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsModule* physics = PhysicsModule::Current()) physics->SetQueriesHitTriggers(hit);
}

PhysicsScene Physics::defaultPhysicsScene() {
    PhysicsModule* physics = PhysicsModule::Current();
    return physics ? physics->DefaultScene() : PhysicsScene();
}

void Physics::SyncTransforms() {
    // Reaches only the default world; worlds of other scenes are not synced by this call.
    if (PhysicsModule* physics = PhysicsModule::Current()) physics->DefaultWorld().Sync();
}

}  // namespace engine
