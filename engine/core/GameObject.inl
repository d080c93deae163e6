#pragma once

#include "engine/core/Transform.h"

namespace engine {

void GameObject::ForEachInSubtree(const auto& fn) const {
    fn(const_cast<GameObject*>(this));
    for (Transform* child : _transform->Children()) child->gameObject()->ForEachInSubtree(fn);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : _transform->Children()) {
        if (T* found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachInSubtree([&](GameObject* go) {
        if (!includeInactive && !go->activeInHierarchy()) return;
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->parent()) {
        if (T* found = t->gameObject()->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
