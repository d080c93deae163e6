#pragma once

#include "engine/content/AssetRef.h"
#include "progression/quests/Objective.h"
#include "progression/rewards/BoolReward.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class SceneInfo;

/// One step of a quest: what to do, the scene it takes place in, if any, an unlock paid as it
/// is done, and what it asks for. A step may have no objective list at all (content leaves it
/// out, or null), which is not the same as an empty one.
struct QuestStep {
    const std::string& Instructions() const { return _instructions; }
    /// The objectives, none when the list is absent.
    const std::vector<Objective>& ObjectiveList() const;
    /// Every objective is complete; a step without objectives is done.
    bool HasAllObjectivesCompleted() const;

    template <class F>
    void Fields(F& f) {
        f("_instructions", _instructions);
        f("Location", Location);
        f("UnlockReward", UnlockReward);
        f("Objectives", Objectives);
    }

    std::string _instructions;
    engine::AssetRef<SceneInfo> Location;
    /// Claimed as the step is done, unless its flag is already true.
    engine::AssetRef<BoolReward> UnlockReward;
    std::optional<std::vector<Objective>> Objectives;
};

}  // namespace game
