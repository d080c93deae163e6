/*
 * Advances a flag only while its quest is active on a step that asks for it. IsOnObjective makes
 * that test for any quest and objective, CurrentlyOnQuest applies it to the component's own pair,
 * and IncrementProgress acts on the answer.
 */
#include "progression/quests/QuestProgressionComponent.h"

#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/serialization/Register.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(QuestProgressionComponent);

bool IsOnObjective(const Quest* quest, const Objective& objective) {
    QuestManager* quests = QuestManager::Instance.Get();
    if (!quest || !quests || !quests->IsActive(quest)) return false;
    const QuestStep* step = quest->CurrentQuestStep();
    const GameFlag* flag = objective.GameFlag();
    return step && flag && std::any_of(step->ObjectiveList().begin(), step->ObjectiveList().end(), [&](const Objective& o) {
               return o.GameFlag() == flag;
           });
}

bool QuestProgressionComponent::CurrentlyOnQuest() const { return IsOnObjective(_quest.Get(), _questObjective); }

void QuestProgressionComponent::IncrementProgress() {
    if (!CurrentlyOnQuest()) return;
    // The override replaces only the flag being changed; the test above still goes by the
    // objective's own flag, so an objective without one blocks progress even with an override set.
    GameFlag* flag = _overrideFlag.Get() ? _overrideFlag.Get() : _questObjective.GameFlag();
    if (auto* counter = dynamic_cast<IntGameFlag*>(flag)) {
        counter->Modify(1);
    } else if (auto* marker = dynamic_cast<BoolGameFlag*>(flag)) {
        marker->Set(true);
    }
}

}  // namespace game
