#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsScene.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

namespace internal {
class PhysicsWorld;
}

/// The engine's physics: the default world, stepped after FixedUpdate every fixed step with
/// its callbacks delivered after the step, the hand-stepped worlds, and the settings all
/// worlds share (gravity, layer names, the layer collision matrix). Nothing is built until the
/// first collider or body appears, so objects without physics pay nothing. Settings come from
/// physics.json in the content root when there is one:
///   {"gravity": [0, -9.81, 0], "layers": {"8": "Player"}, "ignoreLayerCollisions": [["Player", "UI"]]}
class PhysicsModule : public EngineModule {
public:
    explicit PhysicsModule(const std::filesystem::path& contentRoot = {});
    ~PhysicsModule() override;

    /// The current engine's module, or null when no engine runs.
    static PhysicsModule* Current();

    void PhysicsStep(float fixedDeltaTime) override;
    void SceneLoaded(Scene& scene) override;

    const glm::vec3& gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity);
    bool LayersCollide(int layerA, int layerB) const;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    const std::string& LayerName(int layer) const;
    int LayerByName(std::string_view name) const;
    void SetLayerName(int layer, std::string name);
    bool queriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    /// The default world, built on first use.
    internal::PhysicsWorld& DefaultWorld();
    /// The world an object's physics belongs in: the hand-stepped world it (or an ancestor)
    /// was moved into, else the default one.
    internal::PhysicsWorld& WorldFor(const GameObject& object);
    /// Whether the object (or an ancestor) was moved into a hand-stepped world (a preview's copies).
    bool InHandSteppedWorld(const GameObject& object) const;
    /// The world behind a handle, or null when the handle is invalid.
    internal::PhysicsWorld* Resolve(const PhysicsScene& scene);
    /// A new hand-stepped world. One that belongs to an engine scene lives until ReleaseScene;
    /// the others are released at a scene load once empty.
    PhysicsScene CreateScene(std::string name, bool ownedByScene = false);
    /// Drops a hand-stepped world and what is still in it; its handles read as invalid after.
    void ReleaseScene(const PhysicsScene& scene);
    PhysicsScene DefaultScene() const { return PhysicsScene(0, 1); }
    void MoveToScene(GameObject& object, const PhysicsScene& scene);

private:
    struct SceneSlot {
        std::unique_ptr<internal::PhysicsWorld> world;
        uint32_t generation = 1;
        bool ownedByScene = false;
    };
    struct Adoption {
        ObjectHandle object;
        uint32_t index;  // into _scenes
    };

    void LoadSettings(const std::filesystem::path& file);
    internal::PhysicsWorld* AdoptingWorld(const GameObject& object) const;
    void ForEachWorld(const auto& fn);

    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> _collides;
    std::array<std::string, 32> _layerNames;
    bool _queriesHitTriggers = true;
    std::unique_ptr<internal::PhysicsWorld> _default;
    std::vector<SceneSlot> _scenes;  // slot 0 is unused: index 0 names the default world
    std::vector<Adoption> _adoptions;
};

}  // namespace engine
