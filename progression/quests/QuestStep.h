#pragma once

#include "engine/content/AssetRef.h"
#include "progression/quests/Objective.h"

#include <vector>

namespace game {

class SceneInfo;

/// One step of a quest, the scene it takes place in, if any, and what it asks for.
struct QuestStep {
    engine::AssetRef<SceneInfo> Location;
    std::vector<Objective> Objectives;

    template <class F>
    void Fields(F& f) {
        f("Location", Location);
        f("Objectives", Objectives);
    }
};

}  // namespace game
