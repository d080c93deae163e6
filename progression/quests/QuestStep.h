#pragma once

#include "engine/content/AssetRef.h"
#include "progression/quests/Objective.h"

#include <optional>
#include <vector>

namespace game {

class SceneInfo;

/// One step of a quest, the scene it takes place in, if any, and what it asks for. A step
/// may have no objective list at all (content leaves it out, or null), which is not the same
/// as an empty one.
struct QuestStep {
    engine::AssetRef<SceneInfo> Location;
    std::optional<std::vector<Objective>> Objectives;

    template <class F>
    void Fields(F& f) {
        f("Location", Location);
        f("Objectives", Objectives);
    }
};

}  // namespace game
