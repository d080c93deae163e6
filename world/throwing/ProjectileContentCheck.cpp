/*
 * Reports projectiles whose life is zero or negative. Run walks the prefabs and then the scenes,
 * passing each one's roots to Find and gathering the messages in one list. The list is logged at
 * the end and also returned, so a caller can act on it.
 */
#include "world/throwing/ProjectileContentCheck.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "world/throwing/Projectile.h"

#include <fmt/format.h>

namespace game {

std::vector<std::string> ProjectileContentCheck::Find(const std::vector<engine::GameObject*>& roots, const std::string& where) {
    std::vector<std::string> problems;
    for (engine::GameObject* root : roots) {
        for (Projectile* projectile : root->GetComponentsInChildren<Projectile>(true)) {
            // A life of 0.1 passes, while 0 and -1 are both reported.
            if (projectile->MaxLife() > 0.0f) continue;
            problems.push_back(fmt::format("The {} of '{}' in {} has a _maxLife of {}: it would vanish the frame after it is fired",
                                           projectile->TypeName(), projectile->gameObject()->Path(), where, projectile->MaxLife()));
        }
    }
    return problems;
}

std::vector<std::string> ProjectileContentCheck::Run(engine::ContentStore& content) {
    std::vector<std::string> problems;
    auto check = [&](const std::string& where) {
        // The label is captured by copy because check's parameter is gone once check returns,
        // before the inner lambda is called; the problem list lives in Run and is shared by
        // reference.
        return [&problems, where](const std::vector<engine::GameObject*>& roots) {
            for (std::string& problem : Find(roots, where)) problems.push_back(std::move(problem));
        };
    };
    for (const std::string& key : content.AllPrefabKeys()) content.InspectPrefab(key, check("prefab '" + key + "'"));
    for (int i = 0; i < content.SceneCount(); ++i) {
        const std::string scene = content.SceneNameAt(i);
        content.InspectScene(scene, check("scene '" + scene + "'"));
    }
    for (const std::string& problem : problems) engine::Log::Error(problem);
    return problems;
}

}  // namespace game
