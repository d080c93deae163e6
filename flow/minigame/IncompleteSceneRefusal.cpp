/*
 * Gates a manager's Start on its own content check, turning the list of problems into log lines
 * and one yes or no.
 */
#include "flow/minigame/IncompleteSceneRefusal.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneTransitionManager.h"

namespace game {

bool RefusesIncompleteScene(const MinigameManager& manager, const std::string& minigame) {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    // Without a scene manager the check gets no description and can judge only what needs none.
    const std::vector<std::string> problems = manager.ContentProblems(scenes ? scenes->CurrentSceneInfo() : nullptr);
    if (problems.empty()) return false;
    for (const std::string& problem : problems) engine::Log::Error(problem);
    engine::Log::Error("{} '{}' is refused: its scene is not complete", minigame, manager.gameObject()->name());
    return true;
}

}  // namespace game
