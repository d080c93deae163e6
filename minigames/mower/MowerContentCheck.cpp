#include "minigames/mower/MowerContentCheck.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "flow/scenes/SceneInfo.h"
#include "minigames/mower/TobbinsMower.h"

namespace game {

namespace {

const SceneInfo* DescriptionOf(engine::ContentStore& content, const std::string& scene) {
    for (SceneInfo* info : content.LoadAssetsWithLabel<SceneInfo>("default")) {
        if (info->Scene() == scene) return info;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> MowerContentCheck::RunScene(engine::ContentStore& content, const std::string& scene) {
    std::vector<std::string> problems;
    const SceneInfo* info = DescriptionOf(content, scene);
    bool found = content.InspectScene(scene, [&](const std::vector<engine::GameObject*>& roots) {
        for (engine::GameObject* root : roots) {
            for (TobbinsMower* manager : root->GetComponentsInChildren<TobbinsMower>(true)) {
                if (!info) problems.push_back("no scene description names the mower scene");
                for (std::string& problem : manager->ContentProblems(info)) problems.push_back(std::move(problem));
            }
        }
    });
    if (!found) problems.push_back("the scene is not in the build list");
    for (std::string& problem : problems) {
        problem = "Scene '" + scene + "': " + problem;
        engine::Log::Error(problem);
    }
    return problems;
}

std::vector<std::string> MowerContentCheck::Run(engine::ContentStore& content) {
    std::vector<std::string> problems;
    for (int i = 0; i < content.SceneCount(); ++i) {
        for (std::string& problem : RunScene(content, content.SceneNameAt(i))) problems.push_back(std::move(problem));
    }
    return problems;
}

}  // namespace game
