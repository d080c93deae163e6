#pragma once

#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {

class Collider;
class GameObject;

/// A handle to a physics world. The default one is stepped by the engine every fixed step;
/// one made with Create is stepped only by hand (a flight preview runs 100 steps of it inside
/// one frame). A hand-stepped world lives with the engine; one left empty is released at the
/// next scene load, after which its handle reads as invalid.
class PhysicsScene {
public:
    PhysicsScene() = default;

    /// A new hand-stepped world, with the default world's gravity and layer matrix.
    static PhysicsScene Create(std::string name);

    bool IsValid() const;
    /// True when no collider or body is in the world.
    bool IsEmpty() const;
    /// "Default" for the engine's own world.
    std::string name() const;

    /// Advances the world by one step of the given length (Time::fixedDeltaTime for a preview
    /// that matches the default world), then delivers its trigger and collision callbacks.
    /// Refused for the default world while the engine steps it, and for a world already stepping.
    void Simulate(float step) const;

    /// Moves the object's colliders and bodies, and those of its children, into this world;
    /// components added under it later join it too.
    void MoveGameObject(GameObject* object) const;

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = ~(1 << 2),
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = ~0,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    bool operator==(const PhysicsScene&) const = default;

private:
    friend class PhysicsModule;
    PhysicsScene(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

    uint32_t _index = 0;
    uint32_t _generation = 0;  // 0: no world
};

}  // namespace engine
