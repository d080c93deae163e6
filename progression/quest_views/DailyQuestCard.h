/*
 * Declares the card that ties one daily quest to its widgets, its number and its analytics events.
 * The widget references are serialized through Fields, while the quest and number arrive at run
 * time through Bind, so the card shows nothing of a quest until Bind has run. The subscription
 * made there drives UpdateCard and is dropped in OnDestroy.
 */
#pragma once

#include "engine/content/AssetRef.h"
#include "core/flags/IntGameFlag.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/ui/widgets/ProgressBar.h"
#include "progression/quests/Quest.h"
#include "progression/rewards/RewardElement.h"

#include <string>

namespace game {

/// One numbered card of the daily tab: the quest, its progress, its reward and its claim.
class DailyQuestCard : public engine::Component {
public:
    // Numbered swaps "{0}" for the card's number, so the marker must stay exactly as written in
    // both event names.
    static constexpr const char* kCompletedEvent = "Daily Quest #{0} Completed";
    static constexpr const char* kClaimedEvent = "Daily Reward #{0} Claimed";
    static constexpr const char* kCompletedCount = "Daily quests complete count";
    static constexpr const char* kClaimedCount = "Daily rewards claim count";

    Quest* BoundQuest() const { return _quest.Get(); }
    int Number() const { return _number; }

    // Can be called again with another quest: the old subscription goes first. A null quest leaves
    // the widgets as they were.
    void Bind(Quest* quest, int number);
    void UpdateCard();
    void ClaimReward();

    void OnDestroy() override { _questChanged.Reset(); }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_questName", _questName);
        f("_description", _description);
        f("_progressBar", _progressBar);
        f("_rewardElement", _rewardElement);
        f("_claimButton", _claimButton);
        f("_claimedIcon", _claimedIcon);
    }

private:
    /// The event name with the card's number in place of "{0}".
    std::string Numbered(const char* pattern) const;
    // Null when there is no quest, step or objective, or when the first objective's flag is not an
    // integer one.
    IntGameFlag* CountedFlag() const;
    void ShowMarks();

    engine::Ref<engine::Text> _questName;
    engine::Ref<engine::Text> _description;
    engine::Ref<ProgressBar> _progressBar;
    engine::Ref<RewardElement> _rewardElement;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::GameObject> _claimedIcon;
    engine::AssetRef<Quest> _quest;
    int _number = 0;
    // The completion state last seen, kept to spot the change from unfinished to finished.
    bool _wasComplete = false;
    engine::Subscription _questChanged;
};

}  // namespace game
