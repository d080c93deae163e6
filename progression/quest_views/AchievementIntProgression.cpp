/*
 * Passes Amount to each listed counter on every call, so repeated calls add up; without a
 * QuestManager whose quests-enabled flag is true, the counters stay as they are.
 */
#include "progression/quest_views/AchievementIntProgression.h"

#include "engine/serialization/Register.h"
#include "progression/quests/QuestManager.h"

namespace game {

ENGINE_COMPONENT(AchievementIntProgression);

void AchievementIntProgression::IncrementFlags() {
    QuestManager* manager = QuestManager::Instance.Get();
    BoolGameFlag* enabled = manager ? manager->QuestsEnabledFlag() : nullptr;
    if (!enabled || !enabled->Value()) return;
    for (const auto& ref : GameFlags) {
        if (IntGameFlag* flag = ref.Get()) flag->Modify(Amount);
    }
}

}  // namespace game
