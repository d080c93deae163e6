#pragma once

#include <string>
#include <vector>

namespace engine {
class ContentStore;
}

namespace game {

/// The content check of in-the-bag scenes: every scene of the build list holding an
/// InTheBagManager is built (not woken) and must have all a run needs (the run framework's
/// common lines and in the bag's own), with its scene description's three reward tiers.
class InTheBagContentCheck {
public:
    /// One text per problem, naming the scene and the object; each is also logged as an error.
    static std::vector<std::string> Run(engine::ContentStore& content);
    /// The same for one scene (one not in the build list is a problem).
    static std::vector<std::string> RunScene(engine::ContentStore& content, const std::string& scene);
};

}  // namespace game
