#include "progression/quests/QuestStep.h"

#include <algorithm>

namespace game {

bool QuestStep::HasAllObjectivesCompleted() const {
    return std::all_of(Objectives.begin(), Objectives.end(), [](const Objective& o) { return o.IsCompleted(); });
}

}  // namespace game
