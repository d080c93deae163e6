/*
 * Keeps the target objects and the two hooks in line with whether the current world quest stands
 * on a step holding this objective's flag. The subscriptions made in OnEnable and the one-time
 * routine begun in Start all end in CheckQuest, which asks OnTargetStep and then switches the
 * objects through ShowTargets. Repeated answers are not filtered out: a hook is raised on each
 * check, so its listeners must tolerate repeats.
 */
#include "progression/quests/QuestActiveComponent.h"

#include "core/save/GamePersistence.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(QuestActiveComponent);

void QuestActiveComponent::OnEnable() {
    if (GameFlag* flag = _questObjective.GameFlag()) _flagChanged = flag->Changed.Subscribe(this, [this] { CheckQuest(); });
    if (Quest* quest = _targetQuest.Get()) {
        _stepCompleted = quest->StepCompleted.Subscribe(this, [this] { CheckQuest(); });
        _questChanged = quest->Changed.Subscribe(this, [this] { CheckQuest(); });
    }
}

void QuestActiveComponent::OnDisable() {
    _flagChanged.Reset();
    _stepCompleted.Reset();
    _questChanged.Reset();
}

void QuestActiveComponent::Start() { StartRoutine(WaitForSave()); }

engine::Routine QuestActiveComponent::WaitForSave() {
    co_await engine::Wait::Until([] {
        GamePersistence* save = GamePersistence::Instance.Get();
        return save && save->Bound();
    });
    CheckQuest();
}

bool QuestActiveComponent::OnTargetStep() const {
    QuestManager* quests = QuestManager::Instance.Get();
    Quest* current = quests ? quests->CurrentWorldQuest() : nullptr;
    const QuestStep* step = current ? current->CurrentQuestStep() : nullptr;
    const GameFlag* flag = _questObjective.GameFlag();
    if (!step || current != _targetQuest.Get() || !flag) return false;
    // Objectives match by flag asset alone, so two objectives sharing a flag count as the same.
    return std::any_of(step->ObjectiveList().begin(), step->ObjectiveList().end(),
                       [&](const Objective& objective) { return objective.GameFlag() == flag; });
}

void QuestActiveComponent::CheckQuest() {
    if (OnTargetStep()) {
        ShowTargets(true);
        Active.Invoke();
        _wasActive = true;
        return;
    }
    // _wasActive is never cleared, so with _disableImmediately off only checks before the first
    // active one hide the objects. Inactive is raised either way.
    if (!_targetObjects.empty() && (!_wasActive || _disableImmediately)) ShowTargets(false);
    Inactive.Invoke();
}

void QuestActiveComponent::ShowTargets(bool shown) {
    for (const auto& ref : _targetObjects) {
        if (engine::GameObject* target = ref.Get()) target->SetActive(shown);
    }
}

}  // namespace game
