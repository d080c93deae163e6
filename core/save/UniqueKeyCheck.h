#pragma once

#include <string>
#include <vector>

namespace engine {
class ContentStore;
}

namespace game {

/// The content check of UniqueKey ids: every scene of the build list is built (not woken) and
/// every UniqueKey in it must have a non-blank Id that no other UniqueKey of any scene has,
/// because pickup records of every scene share one saved list.
class UniqueKeyCheck {
public:
    /// One text per problem, naming the scene, the object path and the id; each is also logged
    /// as an error. Empty when the content is sound.
    static std::vector<std::string> Run(engine::ContentStore& content);
};

}  // namespace game
