/*
 * Follows an episode through three events: EpisodeSet resets scores, tier targets, bars and reward
 * chips, TallyScore adds a round to the total and starts the bar animation, and
 * MinigameManager::OnComplete prepares the banner and exit buttons. Targets are summed over the
 * picked scenes, but the rewards come from the punishment scene alone. Bind must have run for the
 * episode before a tally, since it sets the ranges the bars fill. No record of paid tiers is kept
 * here: Claim is called again on later rounds, and paying once is left to the chips.
 */
#include "flow/episode/RecordEpisodeCompleteView.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "flow/episode/EpisodeManager.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneInfo.h"
#include "progression/rewards/RewardTargets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace game {

ENGINE_COMPONENT(RecordEpisodeCompleteView);

namespace {

constexpr float kDimmedRound = 0.3f;
constexpr float kCountSeconds = 1.0f;
constexpr float kBarSeconds = 0.5f;

// Gives 0 for a null scene, a scene without targets or a tier past its list, so scenes with
// unequal tier counts can be summed.
int TierScore(const SceneInfo* scene, size_t tier) {
    const RewardTargets* targets = scene ? scene->RewardTargets() : nullptr;
    if (!targets || tier >= targets->Targets().size()) return 0;
    return targets->Targets()[tier].TargetScore();
}

void CompleteRun() {
    if (MinigameManager* manager = MinigameManager::Instance.Get()) manager->Complete();
}

void LeaveEpisode() {
    if (EpisodeManager* episodes = EpisodeManager::Instance.Get()) episodes->ExitEpisodeMode();
}

}  // namespace

// For a sum of 1150 and a modifier of 0.75, the product 862.5 rounds to the even 862 and the
// integer division cuts it to 800. A sum of 90 gives 67.5, then 68, then 0, which the minimum
// lifts to 100.
int RecordEpisodeCompleteView::TierTarget(int sum, float modifier) {
    const int scaled = static_cast<int>(std::nearbyint(static_cast<double>(modifier) * sum));  // halves to even
    return std::max(kMinimumTier, scaled / 100 * 100);
}

int RecordEpisodeCompleteView::CurrentTotal() const { return std::accumulate(_scores.begin(), _scores.end(), 0); }

void RecordEpisodeCompleteView::Subscribe() {
    // OnDisable leaves the list filled when there is no EpisodeManager, so enabling again starts
    // from an empty one instead of adding a second set of handlers.
    _subscriptions.clear();
    if (EpisodeManager* episodes = EpisodeManager::Instance.Get()) {
        _subscriptions.push_back(episodes->EpisodeSet.Subscribe(this, [this] { Bind(); }));
        _subscriptions.push_back(episodes->TallyScore.Subscribe(this, [this] { TallyScore(); }));
    }
    _subscriptions.push_back(MinigameManager::OnComplete.Subscribe(this, [this] { BindButton(); }));
}

void RecordEpisodeCompleteView::OnEnable() { Subscribe(); }

void RecordEpisodeCompleteView::OnDisable() {
    if (EpisodeManager::Instance) _subscriptions.clear();
}

void RecordEpisodeCompleteView::Bind() {
    EpisodeManager* episodes = EpisodeManager::Instance.Get();
    if (!episodes) return;
    _scores.fill(0);
    std::vector<SceneInfo*> picked;
    for (SceneInfo* scene : episodes->EpisodeMinigames()) picked.push_back(scene);
    SceneInfo* punishment = episodes->EpisodePunishment();
    picked.push_back(punishment);
    for (size_t k = 0; k < _tierTargets.size(); ++k) {
        int sum = 0;
        for (SceneInfo* scene : picked) sum += TierScore(scene, k);  // a scene without tiers adds 0
        _tierTargets[k] = TierTarget(sum, _episodeModeScoreModifier);
    }
    for (size_t k = 0; k < _progressBars.size(); ++k) {
        ProgressBar* bar = _progressBars[k].Get();
        // Each bar starts where the one before it ends: targets of 300, 700 and 1200 give the
        // ranges 0 to 300, 300 to 700 and 700 to 1200.
        const int min = k == 0 ? 0 : _tierTargets[k - 1];
        if (bar) bar->Init(0, min, _tierTargets[k]);
        if (engine::Text* label = _scoreTargets[k].Get()) label->SetText(fmt::format("{}", _tierTargets[k]));
    }
    // A chip with nothing to show for this episode must not pay what it showed in the last.
    const RewardTargets* targets = punishment ? punishment->RewardTargets() : nullptr;
    auto arm = [](RewardElement* chip, Reward* reward) {
        if (!chip) return;
        if (reward) {
            chip->Bind(reward);
        } else {
            chip->Claimed = true;
        }
    };
    arm(_defaultRewardElement.Get(), targets ? targets->DefaultReward() : nullptr);
    for (size_t k = 0; k < _rewardElements.size(); ++k) {
        Reward* reward = targets && k < targets->Targets().size() ? targets->Targets()[k].Reward() : nullptr;
        arm(_rewardElements[k].Get(), reward);
    }
    for (const auto& ref : _roundScoreLabels) {
        if (engine::Text* label = ref.Get()) {
            label->SetText("0");
            label->SetAlpha(kDimmedRound);
        }
    }
    if (engine::Text* total = _finalScoreLabel.Get()) total->SetText("0");
}

void RecordEpisodeCompleteView::Exit(void (*action)()) {
    if (_exited) return;
    // Set before the action runs, so a second press, even on another exit button, does nothing
    // until BindButton clears the flag.
    _exited = true;
    action();
}

void RecordEpisodeCompleteView::BindButton() {
    EpisodeManager* episodes = EpisodeManager::Instance.Get();
    // Rounds count from 0, so round 1 is announced as "Round 2 Finished!"; without a manager,
    // round 0 is assumed.
    const int round = episodes ? episodes->Round() : 0;
    const bool punishment = round == EpisodeManager::kPunishmentRound;
    if (engine::Text* title = _roundBannerTitleLabel.Get())
        title->SetText((punishment ? std::string("Punishment") : fmt::format("Round {}", round + 1)) + " Finished!");
    _exited = false;
    auto bind = [this](engine::Button* button, void (*action)()) {
        if (!button) return;
        // Buttons are bound again after each round; removing the old listeners keeps one per
        // button.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [this, action] { Exit(action); });
    };
    bind(_nextRoundButton.Get(), &CompleteRun);
    bind(_quitButton.Get(), &LeaveEpisode);
    bind(_episodeCompleteButton.Get(), &CompleteRun);
    if (engine::Button* next = _nextRoundButton.Get()) next->gameObject()->SetActive(!punishment);
    if (engine::Button* quit = _quitButton.Get()) quit->gameObject()->SetActive(!punishment);
    if (engine::Button* complete = _episodeCompleteButton.Get()) complete->gameObject()->SetActive(punishment);
}

void RecordEpisodeCompleteView::TallyScore() {
    MinigameManager* manager = MinigameManager::Instance.Get();
    EpisodeManager* episodes = EpisodeManager::Instance.Get();
    if (!manager || !episodes) return;
    // The clamp keeps the index inside both the scores and the round labels, which have four
    // entries each.
    const int round = std::clamp(episodes->Round(), 0, static_cast<int>(_scores.size()) - 1);
    // Read before the new score is stored, so the total counts up from the earlier sum: 300 before
    // and 450 now runs from 300 to 750.
    const int before = CurrentTotal();
    const int score = manager->TotalScore();
    _scores[static_cast<size_t>(round)] = score;
    const int total = before + score;
    if (engine::Text* label = _roundScoreLabels[static_cast<size_t>(round)].Get()) {
        label->SetAlpha(1.0f);
        engine::Tweening::Kill(label);
        engine::Tweening::Count(label, 0, score, kCountSeconds);
    }
    if (engine::Text* label = _finalScoreLabel.Get()) {
        engine::Tweening::Kill(label);
        engine::Tweening::Count(label, before, total, kCountSeconds);
    }
    RunProgress(before, total);
}

void RecordEpisodeCompleteView::RunProgress(int /*current*/, int total) {
    if (RewardElement* chip = _defaultRewardElement.Get()) chip->Claim();
    if (_tierRoutine.IsRunning()) StopRoutine(_tierRoutine);
    _tierRoutine = StartRoutine(TierRoutine(total));
}

// With targets 300, 700 and 1200 and a total of 750, the first bar fills to 300 and its chip
// claims, the second fills to 700 and claims, and the third stops at 750 unclaimed, which ends the
// routine. Awaiting each bar holds its claim back until the fill has finished.
engine::Routine RecordEpisodeCompleteView::TierRoutine(int total) {
    for (size_t i = 0; i < _progressBars.size(); ++i) {
        ProgressBar* bar = _progressBars[i].Get();
        engine::Slider* slider = bar ? bar->Slider() : nullptr;
        if (!slider) co_return;
        const float max = slider->maxValue();
        // A bar filled in an earlier round is passed without a wait, though its chip is still
        // asked to claim below.
        if (slider->value() < max) co_await engine::Tweening::SliderValue(slider, std::min(max, static_cast<float>(total)), kBarSeconds);
        if (max <= static_cast<float>(total)) {
            if (RewardElement* chip = _rewardElements[i].Get()) chip->Claim();
        }
        if (max >= static_cast<float>(total)) co_return;
    }
}

}  // namespace game
