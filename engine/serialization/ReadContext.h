#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A reference path that starts with it resolves from the roots of the scene being played.
inline constexpr char kScenePathPrefix = '/';

class ContentStore;
class GameObject;
class Scene;
class Transform;

/// Links (object references) read in the first pass of a content load and resolved in the
/// second, once every object of the document exists.
class LinkTable {
public:
    void Add(std::function<void()> resolve) { _pending.push_back(std::move(resolve)); }
    void ResolveAll();
    size_t PendingCount() const { return _pending.size(); }

private:
    std::vector<std::function<void()>> _pending;
};

/// Where a value is being read from, so an error can name the file, the object path, the
/// component and the field; and what references resolve against.
struct ReadContext {
    std::string file;
    /// Where in the file, when it is not the holder's path (an asset's key).
    std::string objectPath;
    std::string component;
    ContentStore* content = nullptr;
    LinkTable* links = nullptr;
    /// The object whose field is read ("./Child" paths start there).
    GameObject* holder = nullptr;
    /// Paths resolve from here: a prefab instance's root, or (when null) the scene's roots.
    Transform* scopeRoot = nullptr;
    Scene* scopeScene = nullptr;
    /// "/Path" resolves from this scene's roots wherever the field is, so a prefab made at run
    /// time can reach the scene it is made into.
    Scene* rootScene = nullptr;
    /// Built with no scene to look in (a prefab checked on its own): "/Path" links are left
    /// unresolved rather than reported.
    bool rootPathsUnchecked = false;
    int errors = 0;

    void Error(std::string_view field, std::string_view message);
    /// objectPath, or else the holder's path: worked out only when a message needs it, since a
    /// deep tree would pay for every object's path on every field.
    std::string ObjectPath() const;
    /// The object a reference path names, or null.
    GameObject* FindObject(std::string_view path) const;
    /// Whether a link with this path is left alone here (see rootPathsUnchecked).
    bool LeavesUnchecked(std::string_view path) const;
};

}  // namespace engine
