/*
 * Advances a quest by one the first time a run finishes in a scene, taking the current scene's
 * info as the game's identity.
 */
#include "progression/quests/TrackUniqueGamesPlayed.h"

#include "engine/serialization/Register.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "progression/quests/QuestProgressionComponent.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(TrackUniqueGamesPlayed);

void TrackUniqueGamesPlayed::RunCompleted() {
    QuestProgressionComponent* quest = _uniqueGamesQuest.Get();
    // Tested before the scene is remembered, so a game finished off the objective can still count
    // later.
    if (!quest || !quest->CurrentlyOnQuest()) return;
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    SceneInfo* scene = scenes ? scenes->CurrentSceneInfo() : nullptr;
    if (std::any_of(_previousGames.begin(), _previousGames.end(), [&](const auto& seen) { return seen.Get() == scene; })) return;
    _previousGames.emplace_back(scene);
    quest->IncrementProgress();
}

}  // namespace game
