#pragma once

#include <string>
#include <vector>

namespace engine {
class ContentStore;
}

namespace game {

/// The content check of mower scenes: every scene of the build list holding a
/// TobbinsMower is built (not woken) and must have all a run needs, with its scene
/// description's three reward tiers.
class MowerContentCheck {
public:
    /// One text per problem, naming the scene and the object; each is also logged as an error.
    static std::vector<std::string> Run(engine::ContentStore& content);
    /// The same for one scene (false from InspectScene: not in the build list, a problem).
    static std::vector<std::string> RunScene(engine::ContentStore& content, const std::string& scene);
};

}  // namespace game
