/*
 * Adds the finished run's score to one counter, or does nothing when the minigame manager or the
 * counter is missing.
 */
#include "progression/quests/TrackTotalScores.h"

#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"

namespace game {

ENGINE_COMPONENT(TrackTotalScores);

void TrackTotalScores::RunCompleted() {
    MinigameManager* run = MinigameManager::Instance.Get();
    if (IntGameFlag* total = _totalScoresFlag.Get(); run && total) total->Modify(run->TotalScore());
}

}  // namespace game
