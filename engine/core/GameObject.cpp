/*
 * Creates game objects inside a scene and reports activation changes, attached components and
 * destroy requests to the current engine's lifecycle, which acts on them. Create and the templated
 * AddComponent both end in AttachComponent, which fills in a component's owner, hooks and start
 * order before the lifecycle sees it. An engine must therefore be current for these calls.
 */
#include "engine/core/GameObject.h"

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/serialization/internal/TypeRegistry.h"

#include <vector>

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
    // Components go in reverse order; the transform (first) last.
    while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    Engine& engine = Engine::Current();
    if (!scene) scene = engine.scenes().GetActiveScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    scene->Add(std::move(owned));
    scene->AddRoot(go);
    // A new object has no parent and its own flag starts true, so the hierarchy flag can be set
    // directly, before the transform is attached.
    go->_activeInHierarchy = true;
    auto transform = std::make_unique<Transform>();
    go->_transform = transform.get();
    go->AttachComponent(std::move(transform), kHookNone);
    return go;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer {} of '{}' is outside 0..31", layer, name());
        return;
    }
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Stored before the call below, because the lifecycle is told only which object changed, not
    // the new value.
    _activeSelf = active;
    Engine::Current().lifecycle().HierarchyChanged(this);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::FindComponent(typeName);
    if (!type) {
        Log::Error("Unknown component type '{}' added to '{}'", typeName, name());
        return nullptr;
    }
    return type->addComponent(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, uint32_t hooks, int startOrder) {
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_hooks = hooks;
    raw->_startOrder = startOrder;
    // A component added to an object already waiting to be destroyed takes on the same mark, so
    // GetComponent skips it.
    if (_destroyPending) raw->_destroyPending = true;
    _components.push_back(std::move(component));
    Engine::Current().lifecycle().ComponentAdded(raw);
}

void GameObject::OnDestroyRequested() { Engine::Current().lifecycle().RequestDestroy(this); }

std::string GameObject::Path() const {
    // Gathered first and joined once: prepending each ancestor would copy the path once per level.
    std::vector<const std::string*> names;
    size_t length = 0;
    for (const Transform* t = _transform; t; t = t->parent()) {
        names.push_back(&t->gameObject()->name());
        // The extra one is for the slash: "A/B/C" reserves 6 characters for a path of 5.
        length += names.back()->size() + 1;
    }
    std::string path;
    path.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) path += '/';
        path += **it;
    }
    return path;
}

}  // namespace engine
