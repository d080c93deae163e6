#pragma once

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "flow/scenes/SceneInfo.h"

#include <vector>

namespace engine {
class Scene;
}

namespace game {

/// A list of scene descriptions with lookups; kept for content, the game consults the
/// catalogue of SceneTransitionManager instead.
class TransitionDataTable : public engine::Asset {
public:
    std::vector<SceneInfo*> AllScenes() const;
    /// The same description when it is listed, else none.
    SceneInfo* operator[](const SceneInfo* info) const;
    /// The first entry whose engine name is the scene's name.
    SceneInfo* GetSceneInfo(const engine::Scene& scene) const;

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("AllScenes", _allScenes);
    }

private:
    std::vector<engine::AssetRef<SceneInfo>> _allScenes;
};

}  // namespace game
