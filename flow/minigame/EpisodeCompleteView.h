/*
 * Holds the links, scores and total behind the episode's score panel. The owner hands over the
 * minigame descriptions with Bind, then reports results through SetRound, which keeps the stored
 * total and the labels in step. The labels, bars, reward elements and button are authored links
 * that reach the object through Fields; scores and total are runtime state and are not listed
 * there.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/ui/widgets/ProgressBar.h"
#include "progression/rewards/RewardElement.h"

#include <array>
#include <vector>

namespace game {

class SceneInfo;

/// A small four-round score panel: each round's points and the total, counted up.
class EpisodeCompleteView : public engine::Component {
public:
    // Sizes all the per-round arrays, so valid rounds are 0 to 3.
    static constexpr size_t kRounds = 4;

    void Bind(std::vector<SceneInfo*> minigameInfos);
    void SetRound(int round, int score);
    /// The total label back to "0" (the total itself stays).
    void ResetCompleteValues();
    int TotalScore() const { return _totalScore; }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_titleLabel", _titleLabel);
        f("_roundPoints", _roundPoints);
        f("_totalScoreLabel", _totalScoreLabel);
        f("_progressBars", _progressBars);
        f("_rewardElements", _rewardElements);
        f("_continueButton", _continueButton);
    }

private:
    engine::Ref<engine::Text> _titleLabel;
    std::array<engine::Ref<engine::Text>, kRounds> _roundPoints;
    engine::Ref<engine::Text> _totalScoreLabel;
    std::array<engine::Ref<ProgressBar>, kRounds> _progressBars;
    std::array<engine::Ref<RewardElement>, kRounds> _rewardElements;
    engine::Ref<engine::Button> _continueButton;
    std::vector<engine::Ref<SceneInfo>> _minigameInfos;
    std::array<int, kRounds> _scores{};
    int _totalScore = 0;
};

}  // namespace game
