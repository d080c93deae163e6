#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class ContentStore;
}

namespace game {

class MinigameManager;

/// The content check of minigame scenes: every scene of the build list is built (not woken)
/// and each minigame manager in it is asked for its ContentProblems with the scene's
/// description. A minigame's check is the run framework's lines followed by its own:
///
///     std::vector<std::string> CarWashManager::ContentProblems(const SceneInfo* scene) const {
///         std::vector<std::string> problems = CommonContentProblems(scene, "Car wash manager");
///         const std::string where = "Car wash manager '" + gameObject()->Path() + "'";
///         if (_cars.empty()) problems.push_back(where + ": no cars");
///         if (MinigameContentCheck::HasEmptyEntry(_cars)) problems.push_back(where + ": a car entry is empty");
///         return problems;
///     }
///
/// and its test runs MinigameContentCheck::Run<CarWashManager>(content, "car wash") over the
/// shipped content. A manager whose Start refuses an incomplete scene asks the same
/// ContentProblems with the current scene's description.
class MinigameContentCheck {
public:
    /// The managers among a scene's roots that one check reads.
    using Finder = std::function<std::vector<const MinigameManager*>(const std::vector<engine::GameObject*>& roots)>;

    /// Every scene of the build list holding a Manager (a MinigameManager subclass). One text
    /// per problem, "Scene '<scene>': ..."; each is also logged as an error. `minigame` names
    /// the minigame in "no scene description names the <minigame> scene".
    template <class Manager>
    static std::vector<std::string> Run(engine::ContentStore& content, const std::string& minigame) {
        return Run(content, minigame, ManagersOf<Manager>);
    }
    /// The same for one scene (one not in the build list is a problem).
    template <class Manager>
    static std::vector<std::string> RunScene(engine::ContentStore& content, const std::string& scene, const std::string& minigame) {
        return RunScene(content, scene, minigame, ManagersOf<Manager>);
    }
    static std::vector<std::string> Run(engine::ContentStore& content, const std::string& minigame, const Finder& managers);
    static std::vector<std::string> RunScene(engine::ContentStore& content, const std::string& scene, const std::string& minigame,
                                             const Finder& managers);

    /// Whether the manager's current scene has all a run needs (its ContentProblems with the
    /// scene's description); when it has not, each problem is logged and then "<minigame>
    /// '<name>' is refused: its scene is not complete". A minigame that refuses an incomplete
    /// scene asks it in its Start.
    static bool SceneComplete(const MinigameManager& manager, const std::string& minigame);

    /// Whether an authored list of links holds an entry that reads as none.
    template <class T>
    static bool HasEmptyEntry(const std::vector<engine::Ref<T>>& list) {
        for (const auto& ref : list) {
            if (!ref) return true;
        }
        return false;
    }

private:
    template <class Manager>
    static std::vector<const MinigameManager*> ManagersOf(const std::vector<engine::GameObject*>& roots) {
        std::vector<const MinigameManager*> found;
        for (engine::GameObject* root : roots) {
            for (Manager* manager : root->template GetComponentsInChildren<Manager>(true)) found.push_back(manager);
        }
        return found;
    }
};

}  // namespace game
