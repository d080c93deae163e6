#include "progression/quests/TrackTotalScores.h"

#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"

namespace game {

ENGINE_COMPONENT(TrackTotalScores);

void TrackTotalScores::OnEnable() {
    _runComplete = MinigameManager::OnComplete.Subscribe(this, [this] {
        MinigameManager* run = MinigameManager::Instance.Get();
        if (IntGameFlag* total = _totalScoresFlag.Get(); run && total) total->Modify(run->TotalScore());
    });
}

void TrackTotalScores::OnDisable() { _runComplete.Reset(); }

}  // namespace game
