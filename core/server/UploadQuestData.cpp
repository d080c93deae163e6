/*
 * Flattens a quest record into the upload form, turning the quest type into its name.
 */
#include "core/server/UploadQuestData.h"

namespace game {

UploadQuestData::UploadQuestData(const QuestData& quest)
    : name(quest.Name),
      questType(engine::EnumName(quest.QuestType)),
      claimed(quest.Claimed),
      active(quest.Active),
      completed(quest.Completed) {}

}  // namespace game
