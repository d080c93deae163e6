/*
 * Declares a login day card whose quest is set up in its serialized data, not handed over by a
 * caller. The subscription lives from OnEnable to OnDisable, and Bind takes no argument because it
 * rereads the quest it already has.
 */
#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/quests/Quest.h"

namespace game {

/// One day of the login bonus: its reward, and a claim button once the login check has
/// completed the day's quest.
class LoginBonusCard : public engine::Component {
public:
    Quest* BoundQuest() const { return _quest.Get(); }

    // Does nothing without a quest; otherwise it can be repeated to bring the card up to date.
    void Bind();
    void Claim();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_claimButton", _claimButton);
        f("_claimedColor", _claimedColor);
        f("_checkmark", _checkmark);
        f("_rewardIcon", _rewardIcon);
        f("_rewardLabel", _rewardLabel);
        f("_background", _background);
        f("_dayLabel", _dayLabel);
        f("_quest", _quest);
    }

private:
    // Holds back Start's Bind until the quest manager reports that it is initialised.
    engine::Routine BindOnceInited();
    void ShowClaimed(bool claimed);

    engine::Ref<engine::Button> _claimButton;
    // Background tint of a claimed day; an unclaimed one is drawn white.
    engine::Color _claimedColor = engine::Color::White();
    engine::Ref<engine::GameObject> _checkmark;
    engine::Ref<engine::Image> _rewardIcon;
    engine::Ref<engine::Text> _rewardLabel;
    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Text> _dayLabel;
    engine::AssetRef<Quest> _quest;
    // Not serialized: Awake takes it from the day label, and white stands in if there is no label.
    engine::Color _defaultTextColor = engine::Color::White();
    engine::Subscription _questChanged;
};

}  // namespace game
