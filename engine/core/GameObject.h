#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class Transform;

/// A node of a scene: name, tag, layer, active flag, a transform and its components. The scene
/// owns its game objects; a game object owns its components.
class GameObject final : public Object {
public:
    /// A new, active game object at the root of the given scene (the active scene by default).
    /// Its components wake as they are added.
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    ~GameObject() override;

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return _activeSelf; }
    /// Authored as never moving ("static" in content).
    bool isStatic() const { return _isStatic; }
    void SetStatic(bool isStatic) { _isStatic = isStatic; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyPending() const { return _destroyPending; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>();
        T* raw = component.get();
        AttachComponent(std::move(component), HooksOf<T>(), StartOrderOf<T>());
        return raw;
    }
    /// Adds a component of a registered type by name; null (and a logged error) when unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Path from the scene root, "Parent/Child".
    std::string Path() const;

private:
    friend class Scene;
    friend class Lifecycle;
    friend class Component;
    friend class Transform;
    friend class TypeRegistry;

    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> component, uint32_t hooks, int startOrder = 0);
    void OnDestroyRequested() override;
    void ForEachInSubtree(const auto& fn) const;

    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _isStatic = false;
    bool _activeInHierarchy = false;
    bool _destroyPending = false;
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine

#include "engine/core/GameObject.inl"
