/*
 * Builds a prefab the first time its key is asked for and hands out that same copy afterwards. The
 * holder and the models sit in one static state as references that can turn null, so both are
 * checked on each call and built again when gone.
 */
#include "engine/content/PrefabTemplates.h"

#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"

#include <map>
#include <string>

namespace engine {

namespace {

struct Kept {
    Ref<GameObject> holder;
    std::map<std::string, Ref<GameObject>, std::less<>> byKey;
};

Kept& State() {
    static Kept kept;
    return kept;
}

GameObject* Holder() {
    Kept& kept = State();
    if (GameObject* holder = kept.holder.Get()) return holder;
    GameObject* holder = GameObject::Create("Prefab Templates", SceneManager::Instance().DontDestroyOnLoadScene());
    // Switched off before a model is put under it, so no model is ever active in the scene.
    holder->SetActive(false);
    kept.holder = holder;
    kept.byKey.clear();  // whatever was kept went with the old holder
    return holder;
}

}  // namespace

GameObject* PrefabTemplates::Get(std::string_view key) {
    // Comes before the lookup, since making a new holder empties byKey.
    GameObject* holder = Holder();
    Kept& kept = State();
    auto it = kept.byKey.find(key);
    if (it != kept.byKey.end()) {
        if (GameObject* model = it->second.Get()) return model;
    }
    GameObject* model = ContentStore::Instance().Instantiate(key, holder->transform());
    if (!model) return nullptr;
    kept.byKey[std::string(key)] = model;
    return model;
}

}  // namespace engine
