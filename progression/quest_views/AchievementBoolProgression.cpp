/*
 * Writes Value into each listed flag when called, so repeated calls change nothing further;
 * without a QuestManager whose quests-enabled flag is true, it leaves the flags alone.
 */
#include "progression/quest_views/AchievementBoolProgression.h"

#include "engine/serialization/Register.h"
#include "progression/quests/QuestManager.h"

namespace game {

ENGINE_COMPONENT(AchievementBoolProgression);

void AchievementBoolProgression::IncrementFlags() {
    QuestManager* manager = QuestManager::Instance.Get();
    BoolGameFlag* enabled = manager ? manager->QuestsEnabledFlag() : nullptr;
    if (!enabled || !enabled->Value()) return;
    for (const auto& ref : GameFlags) {
        if (BoolGameFlag* flag = ref.Get()) flag->Set(Value);
    }
}

}  // namespace game
