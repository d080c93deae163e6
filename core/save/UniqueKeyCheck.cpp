/*
 * Collects the blank and repeated UniqueKey ids of the whole build. Run takes one Checker through
 * the scenes in index order, CheckScene hands it each key found below the scene's roots, and Take
 * gives up the texts at the end. As the Checker outlives each scene, a repeat across two scenes is
 * found as well as one within a scene.
 */
#include "core/save/UniqueKeyCheck.h"

#include "core/save/UniqueKey.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/util/Invariant.h"

#include <map>

namespace game {

namespace {

struct Place {
    std::string scene;
    std::string path;
    std::string Describe() const { return "'" + path + "' in scene '" + scene + "'"; }
};

class Checker {
public:
    void Visit(const std::string& scene, const UniqueKey& key) {
        Place place{scene, key.gameObject()->Path()};
        // A blank Id is never recorded, so two blank keys give two "has no Id" problems and no
        // repeat.
        if (engine::Invariant::TrimBlanks(key.Id()).empty()) {
            Report("The UniqueKey of " + place.Describe() + " has no Id");
            return;
        }
        // emplace leaves the first holder in place: of three keys sharing an Id, the second and
        // third are both reported against the first.
        auto [it, added] = _seen.emplace(key.Id(), place);
        if (!added) {
            Report("The UniqueKey of " + place.Describe() + " repeats the Id '" + key.Id() + "' of " +
                   it->second.Describe());
        }
    }
    std::vector<std::string> Take() { return std::move(_problems); }

private:
    void Report(std::string problem) {
        engine::Log::Error(problem);
        _problems.push_back(std::move(problem));
    }

    std::map<std::string, Place> _seen;
    std::vector<std::string> _problems;
};

void CheckScene(engine::ContentStore& content, const std::string& name, Checker& checker) {
    content.InspectScene(name, [&](const std::vector<engine::GameObject*>& roots) {
        for (engine::GameObject* root : roots) {
            for (UniqueKey* key : root->GetComponentsInChildren<UniqueKey>(true)) checker.Visit(name, *key);
        }
    });
}

}  // namespace

std::vector<std::string> UniqueKeyCheck::Run(engine::ContentStore& content) {
    Checker checker;
    for (int i = 0; i < content.SceneCount(); ++i) CheckScene(content, content.SceneNameAt(i), checker);
    return checker.Take();
}

}  // namespace game
