#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Where a layer of an animator is: the state's name, its normalized time (0 at entry, 1 at
/// the end of the first play, growing on for loops and for states held past their end), its
/// length in seconds and whether it loops. Empty when the animator has no graph.
struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    float speed = 1.0f;

    /// The state's name, alone or under the layer ("Base Layer.Idle").
    bool IsName(std::string_view stateName) const {
        if (name.empty()) return false;
        if (stateName == name) return true;
        constexpr std::string_view kLayer = "Base Layer.";
        return stateName.size() == kLayer.size() + name.size() && stateName.starts_with(kLayer) && stateName.ends_with(name);
    }
};

}  // namespace engine
