#include "progression/quests/TrackGamesPlayed.h"

#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"

namespace game {

ENGINE_COMPONENT(TrackGamesPlayed);

void TrackGamesPlayed::OnEnable() {
    _runComplete = MinigameManager::OnComplete.Subscribe(this, [this] { GamePlayed.Invoke(); });
}

void TrackGamesPlayed::OnDisable() { _runComplete.Reset(); }

}  // namespace game
