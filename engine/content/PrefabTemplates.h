#pragma once

#include <string_view>

namespace engine {

class GameObject;

/// Models that code reads rather than places (a part whose renderers are copied onto a rig): a
/// prefab's objects built once, kept inactive in the persistent scene so they never wake nor
/// draw, and handed out by key from then on.
class PrefabTemplates {
public:
    /// The prefab's kept copy, built on first use; null (logged) for an unknown prefab.
    static GameObject* Get(std::string_view key);
};

}  // namespace engine
