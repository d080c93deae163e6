#pragma once

#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/ui/widgets/ProgressBar.h"
#include "progression/quests/Quest.h"
#include "progression/rewards/RewardElement.h"

namespace game {

/// One challenge in the challenges tab: open, then complete (claim button and trophy), then
/// claimed (a check, the reward chip gone). A counter challenge shows how far it has got.
class ChallengeQuestCard : public engine::Component {
public:
    /// Raised at each change of the quest while it is complete and unclaimed.
    engine::Event<> Completed;

    game::Quest* Quest() const { return _quest.Get(); }

    void Bind(game::Quest* quest);
    void UpdateCard();
    void Claim();
    /// Lays out each direct child again.
    void Refresh();

    /// The card coming on screen shows the chip and the claim button as the quest stands.
    void OnEnable() override;
    void OnDestroy() override { _questChanged.Reset(); }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_nameLabel", _nameLabel);
        f("_descriptionLabel", _descriptionLabel);
        f("_rewardElement", _rewardElement);
        f("_trophy", _trophy);
        f("_claimedCheck", _claimedCheck);
        f("_claimButton", _claimButton);
        f("_progress", _progress);
    }

private:
    bool Claimable() const;
    void ShowProgress();

    engine::Ref<engine::Text> _nameLabel;
    engine::Ref<engine::Text> _descriptionLabel;
    engine::Ref<RewardElement> _rewardElement;
    engine::Ref<engine::GameObject> _trophy;
    engine::Ref<engine::GameObject> _claimedCheck;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<ProgressBar> _progress;
    engine::AssetRef<IntGameFlag> _countedFlag;
    engine::AssetRef<game::Quest> _quest;
    engine::Subscription _questChanged;
};

}  // namespace game
