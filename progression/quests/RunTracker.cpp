/*
 * Ties each tracker's subscription to MinigameManager::OnComplete to the time between OnEnable and
 * OnDisable.
 */
#include "progression/quests/RunTracker.h"

#include "flow/minigame/MinigameManager.h"

namespace game {

void RunTracker::OnEnable() {
    _runComplete = MinigameManager::OnComplete.Subscribe(this, [this] { RunCompleted(); });
}

void RunTracker::OnDisable() { _runComplete.Reset(); }

}  // namespace game
