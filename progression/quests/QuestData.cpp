/*
 * Fills a quest's record from its asset and stamps the local time, which each later SetActive
 * overwrites with a new start.
 */
#include "progression/quests/QuestData.h"

#include "engine/util/Clock.h"
#include "progression/quests/Quest.h"

namespace game {

QuestData::QuestData(const Quest& quest)
    : Name(quest.name()),
      Active(quest.QuestType() == game::QuestType::Challenges),
      QuestType(quest.QuestType()),
      StartDate(engine::Clock::LocalNow()) {}

void QuestData::SetActive() {
    Active = true;
    StartDate = engine::Clock::LocalNow();
}

}  // namespace game
