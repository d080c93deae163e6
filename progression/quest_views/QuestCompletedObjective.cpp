/*
 * Writes a quest's display name into the row's label, and leaves the label as it was when either
 * one is missing.
 */
#include "progression/quest_views/QuestCompletedObjective.h"

#include "engine/serialization/Register.h"
#include "progression/quests/Quest.h"

namespace game {

ENGINE_COMPONENT(QuestCompletedObjective);

void QuestCompletedObjective::Bind(const Quest* quest) {
    if (engine::Text* label = _questLabel.Get(); label && quest) label->SetText(quest->DisplayName());
}

}  // namespace game
