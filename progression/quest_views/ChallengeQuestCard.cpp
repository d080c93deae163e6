/*
 * Drives one challenge card from the state of its quest. Bind fills the card and then subscribes
 * to the quest's Changed event, so later changes arrive through UpdateCard. While a reward is
 * waiting, UpdateCard also raises Completed, which the owning group uses to recount its bar. Claim
 * asks the quest for the reward and then reads the quest's state again to set the button, chip and
 * check.
 */
#include "progression/quest_views/ChallengeQuestCard.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "progression/quest_views/ViewParts.h"

namespace game {

ENGINE_COMPONENT(ChallengeQuestCard);

using viewparts::SetShown;

bool ChallengeQuestCard::Claimable() const {
    game::Quest* quest = _quest.Get();
    return quest && quest->Completed() && !quest->Claimed();
}

void ChallengeQuestCard::Bind(game::Quest* quest) {
    // Dropped before the quest is replaced, so a card bound again no longer follows its former
    // quest. With a null quest it stays unsubscribed.
    _questChanged.Reset();
    _quest = quest;
    _countedFlag = nullptr;
    if (!quest) return;
    if (engine::Text* name = _nameLabel.Get()) name->SetText(quest->DisplayName());
    if (engine::Text* description = _descriptionLabel.Get()) description->SetText(quest->Description());
    if (RewardElement* chip = _rewardElement.Get()) {
        chip->Bind(quest->Reward());
        // Hidden first, so that showing it is a real off-to-on change even if the chip was already
        // up.
        SetShown(chip, false);
        SetShown(chip, !quest->Claimed());
    }
    if (engine::Button* claim = _claimButton.Get()) {
        // Binding again would otherwise make one tap call Claim several times.
        claim->onClick.RemoveAllListeners();
        claim->onClick.AddListener(this, [this] { Claim(); });
    }
    SetShown(_claimButton.Get(), Claimable());
    SetShown(_claimedCheck.Get(), quest->Claimed());
    SetShown(_trophy.Get(), quest->Completed());
    if (const QuestStep* step = quest->CurrentQuestStep(); step && !step->ObjectiveList().empty()) {
        // Only the first objective of the current step can drive the bar, and only if its flag is
        // an integer counter. A counter at 3 with 10 required starts the bar at 3 of 10.
        const Objective& first = step->ObjectiveList().front();
        if (auto* counter = dynamic_cast<IntGameFlag*>(first.GameFlag())) {
            _countedFlag = counter;
            if (ProgressBar* bar = _progress.Get()) bar->Init(counter->Value(), first.Required());
        }
    }
    ShowProgress();
    _questChanged = quest->Changed.Subscribe(this, [this] { UpdateCard(); });
}

void ChallengeQuestCard::ShowProgress() {
    game::Quest* quest = _quest.Get();
    IntGameFlag* counter = _countedFlag.Get();
    // The bar stays hidden until the counter passes 0 and goes away again on completion.
    SetShown(_progress.Get(), counter && counter->Value() > 0 && quest && !quest->Completed() && quest->ShowProgress());
}

void ChallengeQuestCard::UpdateCard() {
    game::Quest* quest = _quest.Get();
    if (!quest) return;
    if (Claimable()) {
        SetShown(_claimButton.Get(), true);
        Completed.Raise();
    }
    if (IntGameFlag* counter = _countedFlag.Get()) {
        ShowProgress();
        if (ProgressBar* bar = _progress.Get()) bar->Set(counter->Value());
    }
    SetShown(_rewardElement.Get(), !quest->Claimed());
    SetShown(_claimedCheck.Get(), quest->Claimed());
    SetShown(_trophy.Get(), quest->QuestData() && quest->QuestData()->Completed);
}

void ChallengeQuestCard::Claim() {
    game::Quest* quest = _quest.Get();
    // A tap counts only when the quest's data is marked completed and no step is left to play.
    if (!quest || !quest->QuestData() || !quest->QuestData()->Completed || quest->CurrentQuestStep()) return;
    quest->ClaimReward();
    SetShown(_claimButton.Get(), Claimable());
    SetShown(_rewardElement.Get(), !quest->Claimed());
    SetShown(_claimedCheck.Get(), quest->Claimed());
}

void ChallengeQuestCard::OnEnable() {
    game::Quest* quest = _quest.Get();
    // A card is instantiated before Bind gives it a quest, so having none here is a normal case.
    if (!quest) return;
    SetShown(_rewardElement.Get(), false);
    SetShown(_rewardElement.Get(), !quest->Claimed());
    SetShown(_claimButton.Get(), Claimable());
}

void ChallengeQuestCard::Refresh() {
    engine::Transform* own = transform();
    for (int i = 0; i < own->childCount(); ++i) {
        if (auto* rect = own->GetChild(i)->gameObject()->GetComponent<engine::RectTransform>()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        }
    }
}

}  // namespace game
