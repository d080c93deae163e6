#pragma once

#include <string>
#include <vector>

namespace engine {
class Asset;
class ContentStore;
}  // namespace engine

namespace game {

class CharacterDefinition;

/// The rules the booth relies on. A colour is put on and saved whatever its ownership and has
/// no price to pay, so every colour option is Free with no unlock flag. A default look is put
/// on without a purchase, so it names only Free entries.
class CustomizationContentCheck {
public:
    /// The prefab whose item manager names the player's starting look.
    static constexpr const char* kGameRootPrefab = "GAME MANAGER";

    /// Over the options among the assets and over the given default looks. Each problem names
    /// the asset, the field and what is wrong.
    static std::vector<std::string> Find(const std::vector<engine::Asset*>& assets,
                                         const std::vector<const CharacterDefinition*>& defaultLooks);
    /// Over every asset of the content, the player's starting look and every booth's starting
    /// look in the scenes of the build list; each problem is also logged as an error.
    static std::vector<std::string> Run(engine::ContentStore& content);
};

}  // namespace game
