/*
 * Tag lookups walk every loaded scene, keeping active objects that carry the tag and are not
 * waiting to be destroyed; the single lookup runs the whole search and takes the first result.
 */
#include "engine/core/Find.h"

namespace engine {

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : SceneManager::Instance().LoadedScenes()) {
        for (GameObject* go : scene->AllObjects()) {
            if (!go->IsDestroyPending() && go->activeInHierarchy() && go->CompareTag(tag)) out.push_back(go);
        }
    }
    return out;
}

GameObject* FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
