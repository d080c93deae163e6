/*
 * Moves a quest through its steps in response to flag writes. Loading subscribes to the objective
 * flags, Bind attaches the record and derives the position, and from then on each change runs
 * HandleFlagChanged, TryProgress and, after the last step, FinishQuest. The forcing methods only
 * write flags and leave the advance to that same path.
 */
#include "progression/quests/Quest.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/flags/IntGameFlag.h"
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/serialization/Register.h"
#include "flow/scenes/SceneInfo.h"

namespace game {

ENGINE_ASSET(Quest);

namespace {

constexpr const char* kCompleteEvent = "complete";

bool SaveBound() {
    GamePersistence* save = GamePersistence::Instance.Get();
    return save && save->Bound();
}

}  // namespace

SceneInfo* Quest::ChallengeLocation() const { return _challengeLocation.Get(); }

const QuestStep* Quest::CurrentQuestStep() const {
    // An index equal to the number of steps means finished, so a quest without steps counts as
    // completed from the start.
    if (_currentStepIndex < 0 || _currentStepIndex >= static_cast<int>(_steps.size())) return nullptr;
    return &_steps[static_cast<size_t>(_currentStepIndex)];
}

Objective* Quest::FirstObjective() {
    if (_steps.empty() || !_steps.front().Objectives || _steps.front().Objectives->empty()) return nullptr;
    return &_steps.front().Objectives->front();
}

void Quest::OnLoad() { WatchFlags(); }

void Quest::OnUnload() { _watchers.clear(); }

void Quest::WatchFlags() {
    // Clearing first keeps a repeated call from leaving two sets of watchers, which would run the
    // progress check twice per change.
    _watchers.clear();
    for (const QuestStep& step : _steps) {
        for (const Objective& objective : step.ObjectiveList()) {
            if (game::GameFlag* flag = objective.GameFlag()) {
                _watchers.push_back(flag->Changed.Subscribe(this, [this] { HandleFlagChanged(); }));
            }
        }
    }
}

// With steps met, unmet, met, the position becomes 1 and the third step waits its turn.
void Quest::Bind(std::shared_ptr<game::QuestData> record) {
    _questData = std::move(record);
    // Only the met steps at the head count: a later step met early (its flag written by other
    // play) must not carry the quest past an earlier step that is still undone.
    _currentStepIndex = 0;
    while (CurrentQuestStep() && CurrentQuestStep()->HasAllObjectivesCompleted()) ++_currentStepIndex;
    if (!CurrentQuestStep() && _questData) _questData->Completed = true;
}

void Quest::HandleFlagChanged() {
    if (!_questData) return;
    TryProgress();
    Changed.Raise();
}

void Quest::TryProgress() {
    const QuestStep* step = CurrentQuestStep();
    if (!step || !step->HasAllObjectivesCompleted()) return;
    // An unlock whose flag is already true is not claimed again, as can happen when the step is
    // repeated after a reset.
    if (BoolReward* unlock = step->UnlockReward.Get(); unlock && unlock->Flag() && !unlock->Flag()->Value()) {
        unlock->Claim(false);
    }
    ++_currentStepIndex;
    StepCompleted.Raise();
    if (!CurrentQuestStep()) FinishQuest();
    Changed.Raise();
}

// The record is marked before the event so that listeners find it completed, and the completion
// flag is set last, after they have run.
void Quest::FinishQuest() {
    if (_questData) _questData->Completed = true;
    QuestCompleted.Raise(this);
    if (SaveBound()) AnalyticsManager::QuestEvent(_questType, ChallengeLocation(), _displayName, kCompleteEvent);
    if (BoolGameFlag* flag = _completeFlag.Get()) flag->Set(true);
}

void Quest::ClaimReward() {
    if (!_questData) return;
    if (_questData->Claimed) {
        engine::Log::Info(name() + " Reward already claimed");
        return;
    }
    // Set before paying, so a claim made again from a listener or from the reward itself stops at
    // the test above.
    _questData->Claimed = true;
    OnClaimed.Raise(this);
    if (game::Reward* reward = _reward.Get()) reward->Claim(false);
}

void Quest::Reset() {
    if (!_questData) engine::Log::Error("Quest '{}' is reset before it is bound; its record is left alone", name());
    // The position goes back before the flags do, so any watcher run by a flag's reset judges the
    // first step and not the old one. QuestReset comes last, when all flags have been reset.
    _currentStepIndex = 0;
    if (_questData) _questData->Claimed = false;
    for (const QuestStep& step : _steps) {
        for (const Objective& objective : step.ObjectiveList()) {
            if (game::GameFlag* flag = objective.GameFlag()) flag->Reset();
        }
    }
    if (BoolGameFlag* flag = _completeFlag.Get()) flag->Reset();
    QuestReset.Raise(this);
}

void Quest::CompleteStep() {
    if (const QuestStep* step = CurrentQuestStep()) ForceObjectives(*step);
}

void Quest::Complete() {
    for (const QuestStep& step : _steps) ForceObjectives(step);
}

// An integer flag at 3 with 5 required ends at 8, since the amount is added. Objectives without a
// flag, or with one of another kind, are left as they are.
void Quest::ForceObjectives(const QuestStep& step) {
    for (const Objective& objective : step.ObjectiveList()) {
        game::GameFlag* flag = objective.GameFlag();
        if (auto* counter = dynamic_cast<IntGameFlag*>(flag)) {
            counter->Modify(objective.Required());
        } else if (auto* marker = dynamic_cast<BoolGameFlag*>(flag)) {
            marker->Set(true);
        }
    }
}

void Quest::SetActive() {
    if (_questData) _questData->SetActive();
}

}  // namespace game
