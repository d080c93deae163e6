#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "flow/ui/widgets/ProgressBar.h"
#include "progression/quest_views/DailyQuestCard.h"
#include "progression/quest_views/QuestSectionView.h"
#include "progression/rewards/RewardElement.h"

#include <string>
#include <vector>

namespace game {

/// The daily tab: the day's quests as numbered cards, a bar of how many are done, and the
/// daily champion's reward once every one of them is.
class DailyQuestSectionView : public QuestSectionView {
public:
    std::vector<DailyQuestCard*> Cards() const;
    /// Its own, else the quest manager's.
    Quest* ChampionQuest() const;

    void Bind() override;
    void HandleProgress();
    void ClaimDailyReward();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class F>
    void Fields(F& f) {
        QuestSectionView::Fields(f);
        f("_progressBar", _progressBar);
        f("_totalReward", _totalReward);
        f("_cardTemplate", _cardTemplate);
        f("_questCardContainer", _questCardContainer);
        f("_dailyChampionQuest", _dailyChampionQuest);
        f("_dailyChampionClaimButton", _dailyChampionClaimButton);
        f("_checkMark", _checkMark);
    }

private:
    engine::Routine WireChampionButton();
    std::vector<Quest*> Dailies() const;
    bool AllDone() const;

    engine::Ref<ProgressBar> _progressBar;
    engine::Ref<RewardElement> _totalReward;
    /// The daily card prefab.
    std::string _cardTemplate;
    engine::Ref<engine::Transform> _questCardContainer;
    engine::AssetRef<Quest> _dailyChampionQuest;
    engine::Ref<engine::Button> _dailyChampionClaimButton;
    engine::Ref<engine::GameObject> _checkMark;

    std::vector<engine::Ref<DailyQuestCard>> _cards;
    engine::Subscription _dataBound;
    std::vector<engine::Subscription> _dailyChanged;
};

}  // namespace game
