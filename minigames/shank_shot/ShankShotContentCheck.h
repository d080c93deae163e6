#pragma once

#include <string>
#include <vector>

namespace engine {
class ContentStore;
}

namespace game {

/// The content check of shank shot scenes: every scene of the build list holding a
/// ShankShotMinigameManager is built (not woken) and must have all a run needs (the run
/// framework's common lines, then its intro, its greens with their holes and its golfers).
class ShankShotContentCheck {
public:
    /// One text per problem, naming the scene and the object; each is also logged as an error.
    static std::vector<std::string> Run(engine::ContentStore& content);
};

}  // namespace game
