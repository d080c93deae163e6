#pragma once

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <limits>
#include <vector>

namespace engine {

class Collider;

/// Queries and settings of the default physics world. Queries see transforms moved by code
/// at once (bodies are synced first) and never report a collider that is waiting to be
/// destroyed.
struct Physics {
    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest collider along the ray, within maxDistance, on a layer of the mask.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the sphere, each once, in the order found.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The point of the collider nearest to the given point (the point itself when inside).
    static glm::vec3 ClosestPoint(const glm::vec3& point, const Collider& collider);

    /// The layer collision matrix: whether colliders on the two layers touch at all (triggers
    /// included). Every pair collides until told otherwise.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);
    /// Whether queries hit triggers when they do not say (true by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static PhysicsScene defaultPhysicsScene();
    /// Pushes transforms moved by code into the default world now (queries do it themselves).
    static void SyncTransforms();
};

}  // namespace engine
