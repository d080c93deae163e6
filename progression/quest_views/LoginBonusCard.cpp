/*
 * Presents a single login day's reward and pays it on a tap. Awake wires the button, OnEnable
 * subscribes to the quest's changes, and Start waits for the quest manager before the first
 * planned Bind. Bind redraws everything from the quest's state, so it can run as often as the
 * quest changes.
 */
#include "progression/quest_views/LoginBonusCard.h"

#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/Invariant.h"
#include "progression/quests/QuestManager.h"
#include "progression/rewards/IntReward.h"

namespace game {

ENGINE_COMPONENT(LoginBonusCard);

void LoginBonusCard::Awake() {
    // Saved before ShowClaimed recolours the label, so that an unclaimed day can get its own
    // colour back.
    if (engine::Text* day = _dayLabel.Get()) _defaultTextColor = day->color();
    if (engine::Button* claim = _claimButton.Get()) claim->onClick.AddListener(this, [this] { Claim(); });
}

void LoginBonusCard::OnEnable() {
    if (Quest* quest = _quest.Get()) _questChanged = quest->Changed.Subscribe(this, [this] { Bind(); });
}

void LoginBonusCard::OnDisable() { _questChanged.Reset(); }

void LoginBonusCard::Start() { StartRoutine(BindOnceInited()); }

engine::Routine LoginBonusCard::BindOnceInited() {
    // The manager may not exist yet when the card starts, so both its presence and its Inited
    // state are polled.
    co_await engine::Wait::Until([] {
        QuestManager* manager = QuestManager::Instance.Get();
        return manager && manager->Inited();
    });
    Bind();
}

void LoginBonusCard::ShowClaimed(bool claimed) {
    if (engine::GameObject* check = _checkmark.Get()) check->SetActive(claimed);
    if (engine::Text* day = _dayLabel.Get()) day->SetColor(claimed ? engine::Color::White() : _defaultTextColor);
    if (engine::Image* background = _background.Get()) background->SetColor(claimed ? _claimedColor : engine::Color::White());
}

void LoginBonusCard::Bind() {
    Quest* quest = _quest.Get();
    if (!quest) return;
    if (game::Reward* reward = quest->Reward()) {
        if (engine::Image* icon = _rewardIcon.Get()) icon->SetSprite(reward->Sprite());
        // The amount is written only for an IntReward; other rewards show their sprite and leave
        // the label's text alone.
        if (auto* amount = dynamic_cast<IntReward*>(reward)) {
            if (engine::Text* label = _rewardLabel.Get()) label->SetText(engine::Invariant::FormatInt(amount->Value()));
        }
    }
    ShowClaimed(quest->Claimed());
    // The button needs a completed day that is still unclaimed, the same condition Claim tests.
    if (engine::Button* claim = _claimButton.Get()) claim->gameObject()->SetActive(quest->Completed() && !quest->Claimed());
}

void LoginBonusCard::Claim() {
    Quest* quest = _quest.Get();
    // Only a day the login check has completed pays, once.
    if (!quest || !quest->Completed() || quest->Claimed()) return;
    ShowClaimed(true);
    quest->ClaimReward();
    if (engine::Button* claim = _claimButton.Get()) claim->gameObject()->SetActive(false);
}

}  // namespace game
