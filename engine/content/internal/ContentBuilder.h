#pragma once

#include "engine/serialization/ReadContext.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class ContentStore;
class GameObject;
class Object;
class Scene;
class Transform;

/// Builds game objects from scene and prefab documents: the first pass of a content load
/// (construct and fill fields). Links are collected for the second pass; nothing wakes here.
class ContentBuilder {
public:
    ContentBuilder(ContentStore& store, LinkTable& links) : _store(store), _links(links) {}

    /// One node of a document ("name", "tag", "layer", "active", "position", "rotation",
    /// "scale", "components", "children"), or a prefab instance ("prefab", "overrides").
    /// scopeRoot: what paths resolve from (null: the scene's roots; a prefab's root node
    /// becomes the scope of everything inside it).
    GameObject* BuildNode(const nlohmann::json& node, Scene& scene, Transform* parent, const std::string& file,
                          Transform* scopeRoot, bool isPrefabRoot = false);
    /// Where "/Path" links resolve from: this scene's roots (by default the scene being built).
    void SetRootScene(Scene* scene) { _rootScene = scene; }
    /// "/Path" links are left unresolved and unreported: nothing is built into a played scene.
    void LeaveRootPathsUnchecked() { _rootPathsUnchecked = true; }
    /// Fills an object's fields from a JSON object, naming unknown keys.
    void ReadObjectFields(Object& object, const nlohmann::json& fields, ReadContext& ctx, bool warnUnknown);

    int Errors() const { return _errors; }
    /// Runs what waits for every link to be resolved (components an instance leaves out go
    /// then); called right after the links' pass.
    void FinishBuild();

private:
    GameObject* BuildPrefabInstance(const nlohmann::json& node, Scene& scene, Transform* parent,
                                    const std::string& file, Transform* outerScope);
    void ApplyObjectProperties(GameObject& go, const nlohmann::json& node, ReadContext& ctx);
    void AddComponents(GameObject& go, const nlohmann::json& list, ReadContext& ctx);
    /// Leaves out components of a prefab instance's root, named by type, before they wake.
    void RemoveComponents(GameObject& root, const nlohmann::json& list, ReadContext& ctx);
    void ApplyOverride(GameObject& root, const std::string& key, const nlohmann::json& value, ReadContext ctx);
    ReadContext Context(const std::string& file, GameObject* holder, Scene& scene, Transform* scopeRoot);
    void Error(const std::string& file, const std::string& where, const std::string& message);

    ContentStore& _store;
    LinkTable& _links;
    int _errors = 0;
    int _depth = 0;
    Scene* _rootScene = nullptr;
    bool _rootPathsUnchecked = false;
    std::vector<std::function<void()>> _finalSteps;
};

}  // namespace engine
