#pragma once

#include <string>
#include <vector>

namespace engine {
class ContentStore;
}

namespace game {

/// The content check of tank gallery scenes: every scene of the build list holding a
/// TotalTankMinigameManager is built (not woken) and must have all a run needs (the run
/// framework's common lines and the gallery's own), with its scene description's reward tiers.
class TotalTankContentCheck {
public:
    /// One text per problem, naming the scene and the object; each is also logged as an error.
    static std::vector<std::string> Run(engine::ContentStore& content);
    static std::vector<std::string> RunScene(engine::ContentStore& content, const std::string& scene);
};

}  // namespace game
