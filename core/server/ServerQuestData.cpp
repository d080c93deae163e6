/*
 * Overwrites all six fields, so nothing of an earlier quest survives in a reused record.
 */
#include "core/server/ServerQuestData.h"

namespace game {

void ServerQuestData::SetFromQuest(const QuestData& quest) {
    _id = quest.Id;
    name = quest.Name;
    questType = std::string(engine::EnumName(quest.QuestType));
    claimed = quest.Claimed;
    active = quest.Active;
    completed = quest.Completed;
}

}  // namespace game
