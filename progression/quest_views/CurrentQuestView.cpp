/*
 * Fills a panel with one quest's name, its description and a stack of objective rows. Bind
 * subscribes to the quest's Changed event and rebuilds the rows from the first step up to the
 * first unfinished one; a later change runs UpdateSteps, which refreshes the rows and adds those
 * of a new step. _currentStep tells AddCurrentObjectives which step to build, so callers set it
 * first.
 */
#include "progression/quest_views/CurrentQuestView.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "progression/quest_views/ViewParts.h"

namespace game {

ENGINE_COMPONENT(CurrentQuestView);

std::vector<QuestObjectiveElement*> CurrentQuestView::Rows() const { return viewparts::Live(_objectives); }

void CurrentQuestView::Bind(Quest* quest) {
    _questChanged.Reset();
    gameObject()->SetActive(quest != nullptr);
    _quest = quest;
    if (!quest) return;
    _questChanged = quest->Changed.Subscribe(this, [this] { UpdateSteps(); });
    if (engine::Text* name = _questNameLabel.Get()) name->SetText(quest->DisplayName());
    if (engine::Text* description = _descriptionLabel.Get()) {
        // SetComplete switches this label off, so binding a quest has to switch it on again.
        description->gameObject()->SetActive(true);
        const QuestStep* step = quest->CurrentQuestStep();
        description->SetText(!quest->Description().empty() ? quest->Description() : step ? step->Instructions() : std::string());
    }
    // This also clears _currentStep, which may still point at a step of the quest bound before.
    ClearRows();
    // Every finished step and the first unfinished one.
    for (const QuestStep& step : quest->Steps()) {
        _currentStep = &step;
        AddCurrentObjectives();
        if (!step.HasAllObjectivesCompleted()) break;
    }
}

void CurrentQuestView::SetComplete() {
    ClearRows();
    if (engine::Text* name = _questNameLabel.Get()) name->SetText(kAllMissionsDone);
    if (engine::Text* description = _descriptionLabel.Get()) description->gameObject()->SetActive(false);
}

void CurrentQuestView::UpdateSteps() {
    for (QuestObjectiveElement* row : Rows()) row->UpdateStatus();
    Quest* quest = _quest.Get();
    const QuestStep* step = quest ? quest->CurrentQuestStep() : nullptr;
    // Steps are told apart by address. With step 1 done and step 2 open, Bind stops at step 2;
    // once step 3 is current the pointers differ, and its rows join the older ones.
    if (step && step != _currentStep) {
        _currentStep = step;
        AddCurrentObjectives();
    }
}

void CurrentQuestView::AddCurrentObjectives() {
    if (!_currentStep) return;
    for (const Objective& objective : _currentStep->ObjectiveList()) {
        if (HasRowFor(&objective)) return;
        engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_objectiveTemplate, _objectiveContainer.Get());
        auto* row = made ? made->GetComponentInChildren<QuestObjectiveElement>() : nullptr;
        if (!row) {
            engine::Log::Error("The objective row template '{}' has no QuestObjectiveElement", _objectiveTemplate);
            if (made) engine::Object::Destroy(made);
            return;
        }
        row->Bind(&objective);
        // Each new row goes above the earlier ones: objectives 1, 2, 3 read 3, 2, 1 from the top.
        made->transform()->SetAsFirstSibling();
        _objectives.emplace_back(row);
    }
}

void CurrentQuestView::ClearRows() {
    for (QuestObjectiveElement* row : Rows()) engine::Object::Destroy(row->gameObject());
    _objectives.clear();
    _currentStep = nullptr;
}

bool CurrentQuestView::HasRowFor(const Objective* objective) const {
    for (QuestObjectiveElement* row : Rows()) {
        if (row->QuestObjective() == objective) return true;
    }
    return false;
}

}  // namespace game
