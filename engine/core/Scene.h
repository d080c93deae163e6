#pragma once

#include "engine/physics/PhysicsScene.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A loaded scene: it owns its game objects. Root order is the authored order.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const { return _loaded; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }
    size_t ObjectCount() const { return _objects.size(); }

    /// Every object of the scene in creation order (roots and children).
    std::vector<GameObject*> AllObjects() const;
    /// The physics world its objects live in: the default one, or for a scene made at run
    /// time its own hand-stepped world.
    PhysicsScene GetPhysicsScene() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Lifecycle;
    friend class SceneManager;

    void Add(std::unique_ptr<GameObject> object);
    /// Takes a root's whole subtree from its current scene.
    void Adopt(GameObject* root);
    std::unique_ptr<GameObject> Take(GameObject* object);
    void AddRoot(GameObject* object, int index = -1);
    void RemoveRoot(GameObject* object);

    std::string _name;
    int _buildIndex;
    bool _loaded = true;
    PhysicsScene _physicsScene;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
};

}  // namespace engine
