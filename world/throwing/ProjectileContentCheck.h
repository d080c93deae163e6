#pragma once

#include <string>
#include <vector>

namespace engine {
class ContentStore;
class GameObject;
}  // namespace engine

namespace game {

/// The content check of projectiles: a Projectile goes _maxLife seconds after it starts, so one
/// authored without a life vanishes the frame after it is fired, before it can hit anything.
class ProjectileContentCheck {
public:
    /// The projectiles among the roots and below them whose life is not above 0; `where` names
    /// the prefab or scene they were built from ("prefab 'Shell'").
    static std::vector<std::string> Find(const std::vector<engine::GameObject*>& roots, const std::string& where);
    /// Over every prefab and every scene of the build list; each problem is also logged as an
    /// error. Empty when the content is sound.
    static std::vector<std::string> Run(engine::ContentStore& content);
};

}  // namespace game
