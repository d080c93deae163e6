/*
 * Collects content problems from minigame scenes as text. Run walks the build list and hands each
 * scene to RunScene, which finds the scene's description, inspects its objects and asks the
 * managers found there. SceneComplete puts the same question to one live manager.
 */
#include "flow/minigame/MinigameContentCheck.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/scenes/SceneInfo.h"

namespace game {

namespace {

// The first description naming the scene wins; null when none does.
const SceneInfo* DescriptionOf(engine::ContentStore& content, const std::string& scene) {
    for (SceneInfo* info : content.LoadAssetsWithLabel<SceneInfo>("default")) {
        if (info->Scene() == scene) return info;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> MinigameContentCheck::RunScene(engine::ContentStore& content, const std::string& scene,
                                                        const std::string& minigame, const Finder& managers) {
    std::vector<std::string> problems;
    const SceneInfo* info = DescriptionOf(content, scene);
    bool found = content.InspectScene(scene, [&](const std::vector<engine::GameObject*>& roots) {
        for (const MinigameManager* manager : managers(roots)) {
            // Reported per manager found, so a scene without such a manager needs no description.
            // The manager is still asked, with null, so its other problems show up in the same
            // pass.
            if (!info) problems.push_back("no scene description names the " + minigame + " scene");
            for (std::string& problem : manager->ContentProblems(info)) problems.push_back(std::move(problem));
        }
    });
    if (!found) problems.push_back("the scene is not in the build list");
    // The scene's name is put in front here, once all lines are gathered, so that the build list
    // line gets it too.
    for (std::string& problem : problems) {
        problem = "Scene '" + scene + "': " + problem;
        engine::Log::Error(problem);
    }
    return problems;
}

std::vector<std::string> MinigameContentCheck::Run(engine::ContentStore& content, const std::string& minigame,
                                                   const Finder& managers) {
    std::vector<std::string> problems;
    for (int i = 0; i < content.SceneCount(); ++i) {
        // RunScene has already logged these lines; here they are only gathered.
        for (std::string& problem : RunScene(content, content.SceneNameAt(i), minigame, managers)) problems.push_back(std::move(problem));
    }
    return problems;
}

bool MinigameContentCheck::SceneComplete(const MinigameManager& manager, const std::string& minigame) {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    std::vector<std::string> problems = manager.ContentProblems(scenes ? scenes->CurrentSceneInfo() : nullptr);
    if (problems.empty()) return true;
    for (const std::string& problem : problems) engine::Log::Error(problem);
    engine::Log::Error("{} '{}' is refused: its scene is not complete", minigame, manager.gameObject()->name());
    return false;
}

}  // namespace game
