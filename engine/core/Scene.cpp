/*
 * Keeps two lists: the owned objects in the order they were added, and plain pointers to the roots
 * in sibling order. Adopt moves a subtree between scenes by taking each object from its old owner
 * and adding it here.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() {
    // Children first, so no object outlives its parent's transform pointers.
    while (!_objects.empty()) _objects.pop_back();
}

PhysicsScene Scene::GetPhysicsScene() const {
    // A default-constructed value means no world was assigned to this scene.
    return _physicsScene == PhysicsScene() ? Physics::defaultPhysicsScene() : _physicsScene;
}

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    for (const auto& o : _objects) out.push_back(o.get());
    return out;
}

void Scene::Add(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    _objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Take(GameObject* object) {
    auto it = std::find_if(_objects.begin(), _objects.end(),
                           [&](const auto& o) { return o.get() == object; });
    if (it == _objects.end()) return nullptr;
    auto owned = std::move(*it);
    _objects.erase(it);
    // Does nothing for a child, which is not in the root list.
    RemoveRoot(object);
    return owned;
}

void Scene::Adopt(GameObject* root) {
    Scene* from = root->scene();
    if (from == this) return;
    bool isRoot = root->transform()->parent() == nullptr;
    root->ForEachInSubtree([&](GameObject* go) {
        auto owned = from->Take(go);
        // Only ownership moves; the object keeps its address, so pointers to it stay valid.
        if (owned) Add(std::move(owned));
    });
    if (isRoot) AddRoot(root);
}

void Scene::AddRoot(GameObject* object, int index) {
    RemoveRoot(object);
    // The index counts positions after the removal above: with roots A, B, C, moving A to index 2
    // gives B, C, A. A negative or too large index appends.
    if (index < 0 || index > static_cast<int>(_roots.size())) index = static_cast<int>(_roots.size());
    _roots.insert(_roots.begin() + index, object);
}

void Scene::RemoveRoot(GameObject* object) {
    _roots.erase(std::remove(_roots.begin(), _roots.end(), object), _roots.end());
}

}  // namespace engine
