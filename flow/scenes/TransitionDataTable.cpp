/*
 * Finds scene descriptions by linear search, either by pointer identity or by scene name; both
 * lookups walk the list that AllScenes builds, so the first match in authored order wins.
 */
#include "flow/scenes/TransitionDataTable.h"

#include "engine/core/Scene.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(TransitionDataTable);

std::vector<SceneInfo*> TransitionDataTable::AllScenes() const {
    std::vector<SceneInfo*> out;
    for (const auto& ref : _allScenes) {
        // Unresolved references are dropped, so a position here may differ from its position in
        // _allScenes.
        if (SceneInfo* info = ref.Get()) out.push_back(info);
    }
    return out;
}

SceneInfo* TransitionDataTable::operator[](const SceneInfo* info) const {
    for (SceneInfo* listed : AllScenes()) {
        if (listed == info) return listed;
    }
    return nullptr;
}

SceneInfo* TransitionDataTable::GetSceneInfo(const engine::Scene& scene) const {
    for (SceneInfo* listed : AllScenes()) {
        if (listed->Scene() == scene.name()) return listed;
    }
    return nullptr;
}

}  // namespace game
