/*
 * Shows one daily quest and lets the player claim its reward. Bind fills the widgets, notes
 * whether the quest is already complete and subscribes to its Changed event, which then runs
 * UpdateCard. UpdateCard reports a fresh completion, moves the progress bar and lets ShowMarks
 * choose between claim button, reward and claimed icon. ClaimReward pays through the quest and
 * ends in the same refresh.
 */
#include "progression/quest_views/DailyQuestCard.h"

#include "core/flags/IntGameFlag.h"
#include "engine/serialization/Register.h"
#include "engine/services/EngagementService.h"
#include "engine/util/Invariant.h"
#include "progression/quest_views/ViewParts.h"

namespace game {

ENGINE_COMPONENT(DailyQuestCard);

using viewparts::SetShown;

std::string DailyQuestCard::Numbered(const char* pattern) const {
    std::string text = pattern;
    // The 3 is the length of "{0}": card 2 turns "Daily Quest #{0} Completed" into "Daily Quest #2
    // Completed". A pattern without the marker comes back unchanged.
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, engine::Invariant::FormatInt(_number));
    return text;
}

IntGameFlag* DailyQuestCard::CountedFlag() const {
    Quest* quest = _quest.Get();
    if (!quest || quest->Steps().empty() || quest->Steps().front().ObjectiveList().empty()) return nullptr;
    // The bar follows the first objective of the first step. If its flag is not an IntGameFlag the
    // cast gives null, and Bind hides the bar.
    return dynamic_cast<IntGameFlag*>(quest->Steps().front().ObjectiveList().front().GameFlag());
}

void DailyQuestCard::Bind(Quest* quest, int number) {
    _questChanged.Reset();
    _quest = quest;
    _number = number;
    if (!quest) return;
    if (engine::Text* name = _questName.Get()) name->SetText(quest->DisplayName());
    if (engine::Text* description = _description.Get()) description->SetText(quest->Description());
    if (RewardElement* chip = _rewardElement.Get()) chip->Bind(quest->Reward());
    if (engine::Button* claim = _claimButton.Get()) {
        // Binding the card again would otherwise stack a second claim listener on the button.
        claim->onClick.RemoveAllListeners();
        claim->onClick.AddListener(this, [this] { ClaimReward(); });
    }
    ShowMarks();
    // Seeded from the quest so that one already complete at binding is not reported as a new
    // completion by UpdateCard.
    _wasComplete = quest->Completed();
    ProgressBar* bar = _progressBar.Get();
    if (IntGameFlag* counter = CountedFlag()) {
        SetShown(bar, true);
        if (bar) bar->Init(counter->Value(), quest->Steps().front().ObjectiveList().front().Required());
    } else {
        SetShown(bar, false);
    }
    _questChanged = quest->Changed.Subscribe(this, [this] { UpdateCard(); });
}

void DailyQuestCard::ShowMarks() {
    Quest* quest = _quest.Get();
    if (!quest) return;
    SetShown(_claimedIcon.Get(), quest->Claimed());
    SetShown(_rewardElement.Get(), !quest->Claimed());
    SetShown(_claimButton.Get(), quest->Completed() && !quest->Claimed());
}

void DailyQuestCard::UpdateCard() {
    Quest* quest = _quest.Get();
    if (!quest) return;
    // The flag makes repeated changes after completion report nothing more until the next Bind.
    if (!_wasComplete && quest->Completed()) {
        _wasComplete = true;
        engine::EngagementService::Instance().LogCustomEvent(Numbered(kCompletedEvent));
        engine::EngagementService::Instance().IncrementCustomAttribute(kCompletedCount, 1);
    }
    if (IntGameFlag* counter = CountedFlag()) {
        SetShown(_progressBar.Get(), true);
        if (ProgressBar* bar = _progressBar.Get()) bar->Set(counter->Value());
    }
    ShowMarks();
}

void DailyQuestCard::ClaimReward() {
    Quest* quest = _quest.Get();
    // The button only shows for a finished quest; a tap that lands as it hides pays nothing.
    if (!quest || !quest->Completed()) return;
    // Read before the claim, because afterwards the quest can no longer tell a first claim from a
    // repeated one.
    const bool alreadyClaimed = quest->Claimed();
    quest->ClaimReward();
    // A second tap pays nothing, so it counts as no claim either.
    if (!alreadyClaimed) {
        engine::EngagementService::Instance().LogCustomEvent(Numbered(kClaimedEvent));
        engine::EngagementService::Instance().IncrementCustomAttribute(kClaimedCount, 1);
    }
    UpdateCard();
}

}  // namespace game
