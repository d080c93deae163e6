#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <string_view>
#include <vector>

namespace engine {

/// Scene-wide lookups over every loaded scene (the active one, then the persistent one), in
/// creation order. Objects waiting to be destroyed are not found.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* scene : SceneManager::Instance().LoadedScenes()) {
        for (GameObject* go : scene->AllObjects()) {
            if (go->IsDestroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
            for (T* c : go->GetComponents<T>()) out.push_back(c);
        }
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* scene : SceneManager::Instance().LoadedScenes()) {
        for (GameObject* go : scene->AllObjects()) {
            if (go->IsDestroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
            if (T* c = go->GetComponent<T>()) return c;
        }
    }
    return nullptr;
}

/// The first active object with the tag, or null.
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

}  // namespace engine
