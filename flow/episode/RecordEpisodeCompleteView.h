#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/ui/widgets/ProgressBar.h"
#include "progression/rewards/RewardElement.h"

#include <array>
#include <vector>

namespace game {

/// The episode's results after every round: counts the round's score into the episode total,
/// fills three tier bars towards targets made from the four picked scenes' tiers, pays the
/// punishment's rewards for each tier reached (once per episode), and offers next round and
/// quit, or, after the punishment, episode complete. It lives with the persistent screens,
/// since an episode is picked in the zone and tallied in the rounds' scenes.
///
/// A tier never drops below 100 (scenes with small or no targets would otherwise pay a tier at
/// a score of 0); each exit button acts once per round.
class RecordEpisodeCompleteView : public engine::Component {
public:
    static constexpr float kDefaultScoreModifier = 0.75f;
    static constexpr int kMinimumTier = 100;

    /// The episode's tier targets from the summed scene tiers: 0.75 of the sum, rounded half to
    /// even, cut to whole hundreds, at least 100.
    static int TierTarget(int sum, float modifier);

    int CurrentTotal() const;
    const std::array<int, 3>& TierTargets() const { return _tierTargets; }
    const std::array<int, 4>& Scores() const { return _scores; }

    void Bind();
    void BindButton();
    void TallyScore();
    /// The tier routine (the first argument is not used).
    void RunProgress(int current, int total);

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_progressBars", _progressBars);
        f("_scoreTargets", _scoreTargets);
        f("_rewardElements", _rewardElements);
        f("_defaultRewardElement", _defaultRewardElement);
        f("_roundBannerTitleLabel", _roundBannerTitleLabel);
        f("_finalScoreLabel", _finalScoreLabel);
        f("_roundScoreLabels", _roundScoreLabels);
        f("_nextRoundButton", _nextRoundButton);
        f("_quitButton", _quitButton);
        f("_episodeCompleteButton", _episodeCompleteButton);
        f("_episodeModeScoreModifier", _episodeModeScoreModifier);
    }

private:
    engine::Routine TierRoutine(int total);
    void Subscribe();
    /// Runs the action unless an exit of this round already ran.
    void Exit(void (*action)());

    std::array<engine::Ref<ProgressBar>, 3> _progressBars;
    std::array<engine::Ref<engine::Text>, 3> _scoreTargets;
    std::array<engine::Ref<RewardElement>, 3> _rewardElements;
    engine::Ref<RewardElement> _defaultRewardElement;
    engine::Ref<engine::Text> _roundBannerTitleLabel;
    engine::Ref<engine::Text> _finalScoreLabel;
    std::array<engine::Ref<engine::Text>, 4> _roundScoreLabels;
    engine::Ref<engine::Button> _nextRoundButton;
    engine::Ref<engine::Button> _quitButton;
    engine::Ref<engine::Button> _episodeCompleteButton;
    std::array<int, 3> _tierTargets{};
    std::array<int, 4> _scores{};
    float _episodeModeScoreModifier = kDefaultScoreModifier;
    std::vector<engine::Subscription> _subscriptions;
    engine::Routine _tierRoutine;
    bool _exited = false;
};

}  // namespace game
