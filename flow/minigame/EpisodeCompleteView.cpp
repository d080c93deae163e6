/*
 * Shows the points of an episode's rounds and a running total. SetRound is the working path: it
 * stores and prints one round's points, then counts the total label up from the old sum to the new
 * one.
 */
#include "flow/minigame/EpisodeCompleteView.h"

#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "flow/scenes/SceneInfo.h"

#include <fmt/format.h>

namespace game {

ENGINE_COMPONENT(EpisodeCompleteView);

namespace {
constexpr float kTotalCountSeconds = 0.2f;
}  // namespace

void EpisodeCompleteView::Bind(std::vector<SceneInfo*> minigameInfos) {
    _minigameInfos.assign(minigameInfos.begin(), minigameInfos.end());
}

void EpisodeCompleteView::SetRound(int round, int score) {
    if (round < 0 || static_cast<size_t>(round) >= kRounds) return;
    const size_t index = static_cast<size_t>(round);
    _scores[index] = score;
    if (engine::Text* points = _roundPoints[index].Get()) points->SetText(fmt::format("{}", score));
    const int total = _totalScore + score;
    if (engine::Text* label = _totalScoreLabel.Get()) {
        // A count still running is ended first, so that two tweens never write the same label.
        engine::Tweening::Kill(label);
        // With a total of 300 and a round of 200, the label runs from 300 to 500.
        engine::Tweening::Count(label, _totalScore, total, kTotalCountSeconds);
    }
    _totalScore = total;
}

void EpisodeCompleteView::ResetCompleteValues() {
    if (engine::Text* label = _totalScoreLabel.Get()) label->SetText("0");
}

}  // namespace game
