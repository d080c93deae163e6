/*
 * Builds the daily tab from the quest manager's daily quests and offers a champion reward when
 * they are all complete. While enabled it listens for GamePersistence::DataBound, which runs Bind
 * to collect the quests, set the champion's goal and create the cards. Changes in the dailies then
 * reach HandleProgress, which moves the bar and switches between reward, claim button and tick.
 * ClaimDailyReward checks the conditions again before paying.
 */
#include "progression/quest_views/DailyQuestSectionView.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "progression/quest_views/ViewParts.h"
#include "progression/quests/QuestManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(DailyQuestSectionView);

using viewparts::SetShown;

std::vector<DailyQuestCard*> DailyQuestSectionView::Cards() const { return viewparts::Live(_cards); }

Quest* DailyQuestSectionView::ChampionQuest() const {
    if (Quest* own = _dailyChampionQuest.Get()) return own;
    QuestManager* manager = QuestManager::Instance.Get();
    return manager ? manager->DailyChampionQuest() : nullptr;
}

std::vector<Quest*> DailyQuestSectionView::Dailies() const { return viewparts::Live(_quests); }

// An empty list counts as done, since all_of is true for it; HandleProgress agrees, as it compares
// 0 with 0.
bool DailyQuestSectionView::AllDone() const {
    std::vector<Quest*> dailies = Dailies();
    return std::all_of(dailies.begin(), dailies.end(), [](Quest* quest) { return quest->Completed(); });
}

void DailyQuestSectionView::OnEnable() {
    _dataBound = GamePersistence::DataBound.Subscribe(this, [this] { Bind(); });
}

void DailyQuestSectionView::OnDisable() { _dataBound.Reset(); }

void DailyQuestSectionView::Start() { StartRoutine(WireChampionButton()); }

engine::Routine DailyQuestSectionView::WireChampionButton() {
    // The claim listener is added one frame after Start, not during it.
    co_await engine::Wait::Frame();
    if (engine::Button* button = _dailyChampionClaimButton.Get()) button->onClick.AddListener(this, [this] { ClaimDailyReward(); });
}

void DailyQuestSectionView::Bind() {
    QuestManager* manager = QuestManager::Instance.Get();
    if (!manager) return;
    _quests.clear();
    for (Quest* quest : manager->AllQuests()) {
        if (quest->QuestType() == QuestType::Daily) _quests.emplace_back(quest);
    }
    const int count = static_cast<int>(_quests.size());
    Quest* champion = ChampionQuest();
    // Binding goes on after this error, but ClaimDailyReward makes the same QuestData check and
    // refuses the claim.
    if (champion && !champion->QuestData()) {
        engine::Log::Error("The daily champion quest '{}' is not kept by the quest manager; its reward cannot be claimed",
                           champion->name());
    }
    // The champion's goal follows the number of dailies found: with three of them, its first
    // objective requires 3.
    if (Objective* goal = champion ? champion->FirstObjective() : nullptr) goal->SetRequired(count);
    if (RewardElement* chip = _totalReward.Get()) chip->Bind(champion ? champion->Reward() : nullptr);
    // Both start hidden; the HandleProgress call at the end shows whichever fits the state of the
    // quests.
    SetShown(_dailyChampionClaimButton.Get(), false);
    SetShown(_checkMark.Get(), false);
    int number = 1;
    for (Quest* quest : Dailies()) {
        _dailyChanged.push_back(quest->Changed.Subscribe(this, [this] { HandleProgress(); }));
        engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_cardTemplate, _questCardContainer.Get());
        auto* card = made ? made->GetComponentInChildren<DailyQuestCard>(true) : nullptr;
        if (!card) {
            engine::Log::Error("The daily card template '{}' has no DailyQuestCard", _cardTemplate);
            if (made) engine::Object::Destroy(made);
            continue;
        }
        // The number advances only when a card was made, so a failed one leaves no gap in the
        // numbering. Its quest still counts towards the bar's total.
        card->Bind(quest, number++);
        _cards.emplace_back(card);
    }
    // Sets the bar's range from 0 to the number of dailies; HandleProgress then moves it to the
    // real count.
    if (ProgressBar* bar = _progressBar.Get()) bar->Init(0, count);
    HandleProgress();
}

void DailyQuestSectionView::HandleProgress() {
    std::vector<Quest*> dailies = Dailies();
    const int done = static_cast<int>(std::count_if(dailies.begin(), dailies.end(), [](Quest* q) { return q->Completed(); }));
    if (ProgressBar* bar = _progressBar.Get()) bar->Set(done);
    Quest* champion = ChampionQuest();
    // With three dailies and two done, the bar stands at 2 and the code below shows the reward
    // without button or tick. The third completion brings up the claim button, and a claimed
    // champion swaps button and reward for the tick.
    if (done == static_cast<int>(dailies.size())) {
        if (!champion || !champion->Claimed()) {
            SetShown(_dailyChampionClaimButton.Get(), true);
        } else {
            SetShown(_checkMark.Get(), true);
            SetShown(_dailyChampionClaimButton.Get(), false);
            SetShown(_totalReward.Get(), false);
        }
        return;
    }
    // Reached again when a daily goes back to unfinished, so it must undo what the finished branch
    // showed or hid.
    SetShown(_checkMark.Get(), false);
    SetShown(_dailyChampionClaimButton.Get(), false);
    SetShown(_totalReward.Get(), true);
}

void DailyQuestSectionView::ClaimDailyReward() {
    Quest* champion = ChampionQuest();
    // Claimed through the quest itself, so the claim is saved with it and pays once until
    // the dailies are reset with it.
    if (!champion || !champion->QuestData() || champion->Claimed() || !AllDone()) return;
    champion->ClaimReward();
    // The event is sent only if an analytics manager exists; the claim itself does not depend on
    // one.
    if (AnalyticsManager::Instance) AnalyticsManager::DailyChampionEvent();
    SetShown(_dailyChampionClaimButton.Get(), false);
    SetShown(_totalReward.Get(), false);
    SetShown(_checkMark.Get(), true);
}

}  // namespace game
