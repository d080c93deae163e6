#pragma once

#include "engine/content/AssetRef.h"

namespace game {

class SceneInfo;

/// One step of a quest and the scene it takes place in, if any.
struct QuestStep {
    engine::AssetRef<SceneInfo> Location;

    template <class F>
    void Fields(F& f) {
        f("Location", Location);
    }
};

}  // namespace game
