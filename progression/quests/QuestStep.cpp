/*
 * Lets callers treat an absent objective list as empty: they get a reference to one shared empty
 * vector, for which the completion test holds.
 */
#include "progression/quests/QuestStep.h"

#include <algorithm>

namespace game {

const std::vector<Objective>& QuestStep::ObjectiveList() const {
    static const std::vector<Objective> none;
    return Objectives ? *Objectives : none;
}

bool QuestStep::HasAllObjectivesCompleted() const {
    const std::vector<Objective>& objectives = ObjectiveList();
    return std::all_of(objectives.begin(), objectives.end(), [](const Objective& o) { return o.IsCompleted(); });
}

}  // namespace game
