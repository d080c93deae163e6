/*
 * Turns a small copyable handle into calls on the physics world it names. Each call looks the
 * world up again through the current PhysicsModule, so a handle holds no pointer and simply stops
 * resolving once its world is released or no engine runs. Queries and getters then give empty
 * results, while Create and Simulate log an error.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

namespace {

// For a handle to the default world this lookup builds that world if it does not exist yet, so
// even IsValid can create it.
internal::PhysicsWorld* WorldOf(const PhysicsScene& scene) {
    PhysicsModule* physics = PhysicsModule::Current();
    return physics ? physics->Resolve(scene) : nullptr;
}

// Reduces the three-way setting to the yes or no the world expects. UseGlobal reads the module's
// flag at the time of the query, and counts as yes when there is no module.
bool HitTriggers(QueryTriggerInteraction triggers) {
    if (triggers == QueryTriggerInteraction::UseGlobal) {
        PhysicsModule* physics = PhysicsModule::Current();
        return physics ? physics->queriesHitTriggers() : true;
    }
    return triggers == QueryTriggerInteraction::Collide;
}

}  // namespace

PhysicsScene PhysicsScene::Create(std::string name) {
    PhysicsModule* physics = PhysicsModule::Current();
    if (!physics) {
        Log::Error("Physics scene '{}' cannot be made without a running engine", name);
        // The returned handle has generation 0, so IsValid reports false on it.
        return {};
    }
    return physics->CreateScene(std::move(name));
}

bool PhysicsScene::IsValid() const { return WorldOf(*this) != nullptr; }

bool PhysicsScene::IsEmpty() const {
    internal::PhysicsWorld* world = WorldOf(*this);
    // A handle without a world counts as empty, so use IsValid to tell the two cases apart.
    return !world || world->ProxyCount() == 0;
}

std::string PhysicsScene::name() const {
    internal::PhysicsWorld* world = WorldOf(*this);
    return world ? world->name() : std::string();
}

void PhysicsScene::Simulate(float step) const {
    internal::PhysicsWorld* world = WorldOf(*this);
    if (!world) {
        Log::Error("Simulate was called on a physics scene that no longer exists");
        return;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(step > 0.0f)) return;
    world->Step(step);
}

void PhysicsScene::MoveGameObject(GameObject* object) const {
    PhysicsModule* physics = PhysicsModule::Current();
    if (!physics || !object) return;
    physics->MoveToScene(*object, *this);
}

bool PhysicsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) const {
    internal::PhysicsWorld* world = WorldOf(*this);
    // Without a world the call returns false before the query runs, leaving hit as the caller
    // passed it.
    return world && world->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), &hit);
}

std::vector<Collider*> PhysicsScene::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) const {
    std::vector<Collider*> out;
    if (internal::PhysicsWorld* world = WorldOf(*this)) {
        world->OverlapSphere(center, radius, layerMask, HitTriggers(triggers), out);
    }
    return out;
}

}  // namespace engine
