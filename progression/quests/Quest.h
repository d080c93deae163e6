#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "progression/quests/QuestData.h"
#include "progression/quests/QuestStep.h"
#include "progression/quests/QuestType.h"
#include "progression/rewards/Reward.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class SceneInfo;

/// A quest: ordered steps of flag objectives with a kind, a reward and a saved record. It has
/// no clock of its own: it watches the flags of all its steps from the moment it loads and
/// advances, inside the flag write, at most one step per call of its watcher. Where it stands
/// is never stored but worked out from the flags when its record is bound; an unbound quest
/// neither advances nor raises anything.
class Quest : public engine::Asset {
public:
    /// Raised by every quest, with the quest, as it completes, is reset and is claimed.
    static inline engine::Event<Quest*> QuestCompleted;
    static inline engine::Event<Quest*> QuestReset;
    static inline engine::Event<Quest*> OnClaimed;

    /// Raised as a step is done.
    engine::Event<> StepCompleted;
    /// Raised after each progress check of the quest (twice when a change finishes a step).
    engine::Event<> Changed;

    const std::string& Id() const { return _id; }
    /// The bound record; null until Bind.
    const std::shared_ptr<game::QuestData>& QuestData() const { return _questData; }
    game::QuestType QuestType() const { return _questType; }
    /// The scene a challenge counts for, or none.
    SceneInfo* ChallengeLocation() const;
    bool ShowProgress() const { return _showProgress; }
    const std::string& DisplayName() const { return _displayName; }
    const std::string& Description() const { return _description; }
    /// Paid when the quest is claimed; may be none.
    game::Reward* Reward() const { return _reward.Get(); }
    /// Set true as the quest completes and reset with it; may be none.
    BoolGameFlag* CompleteFlag() const { return _completeFlag.Get(); }
    const std::vector<QuestStep>& Steps() const { return _steps; }
    /// The first objective of the first step, or none; its target may be set at run time.
    Objective* FirstObjective();
    /// How many steps are done.
    int CurrentStepIndex() const { return _currentStepIndex; }
    /// The step under way, or none once every step is done.
    const QuestStep* CurrentQuestStep() const;
    /// Every step is done (worked out from the position, not read from the record).
    bool Completed() const { return CurrentQuestStep() == nullptr; }
    /// The record says its reward has been claimed; false while unbound.
    bool Claimed() const { return _questData && _questData->Claimed; }

    /// Attaches the record and works out the position from the flags: the number of met steps
    /// at the head of the list. With no step left the record is marked completed. Claims
    /// nothing and raises nothing.
    void Bind(std::shared_ptr<game::QuestData> record);
    /// The watcher of every objective flag: progress, then Changed; nothing while unbound.
    void HandleFlagChanged();
    /// Advances one step when the current one is done (paying its unlock first).
    void TryProgress();
    /// Claims the reward once per reset; nothing while unbound.
    void ClaimReward();
    /// Back to the first step with every objective flag and the completion flag reset. The
    /// record keeps Completed and Active; Claimed is cleared.
    void Reset();
    /// Meets every objective of the current step: integer flags rise by the amount asked for
    /// (added, not set), boolean ones turn true; the quest then advances through its watcher.
    void CompleteStep();
    /// The same for every objective of every step, in order.
    void Complete();
    /// Marks the bound record active, started now.
    void SetActive();

    void OnLoad() override;
    void OnUnload() override;

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("Id", _id);
        f("ChallengeLocation", _challengeLocation);
        f("ShowProgress", _showProgress);
        f("_displayName", _displayName);
        f("QuestType", _questType);
        f("_description", _description);
        f("_reward", _reward);
        f("_completeFlag", _completeFlag);
        f("Steps", _steps);
    }
    template <class M>
    static void Methods(M& m) {
        Asset::Methods(m);
        m("ClaimReward", &Quest::ClaimReward);
        m("CompleteStep", &Quest::CompleteStep);
        m("Complete", &Quest::Complete);
    }

private:
    void WatchFlags();
    void FinishQuest();
    void ForceObjectives(const QuestStep& step);

    std::string _id;
    engine::AssetRef<SceneInfo> _challengeLocation;
    bool _showProgress = true;
    std::string _displayName;
    game::QuestType _questType = game::QuestType::Default;
    std::string _description;
    engine::AssetRef<game::Reward> _reward;
    engine::AssetRef<BoolGameFlag> _completeFlag;
    std::vector<QuestStep> _steps;

    int _currentStepIndex = 0;
    std::shared_ptr<game::QuestData> _questData;
    /// One per objective with a flag: a flag used twice runs the watcher twice per change.
    std::vector<engine::Subscription> _watchers;
};

}  // namespace game
