/*
 * Cuts the shipped manager prefab down to what a test asks for and builds the result. The prefab
 * is parsed afresh for each call, its children are chosen by component type, and their settings
 * lose whatever the test's content cannot resolve before the JSON goes to BuildFromJson. Which
 * assets survive therefore depends on what the content store holds at the time of the call. A
 * manager that is not found is reported as a non-fatal gtest failure, and the rest is still built.
 */
#include "support/GameRoot.h"

#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "support/ContentSnippet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace testsupport {

namespace {

nlohmann::json ShippedRoot() {
    const std::filesystem::path file = std::filesystem::path(PRANKELS_CONTENT_DIR) / "prefabs" / "GAME MANAGER.json";
    std::ifstream in(file);
    // With exceptions off, a parse error gives a discarded value instead of a throw. A file that
    // could not be opened ends the same way, so the one check below covers both.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) ADD_FAILURE() << file << " is not readable JSON";
    return root;
}

/// A shipped setting the test's content can take: a plain value, a path inside the root (made
/// a path from the scene's roots), or an asset the content has. Null when it must be left out.
nlohmann::json Resolvable(const nlohmann::json& value, const std::string& rootName, const std::string& ownName) {
    // Only a string at the top level is examined; strings inside an array or object pass through
    // as they are.
    if (!value.is_string()) return value;
    const std::string text = value.get<std::string>();
    // For a child "Pool" under "GAME MANAGER", "Pool/Sources" becomes "GAME MANAGER/Pool/Sources".
    // The slash in the test keeps "Pool2/Sources" from matching.
    if (text.starts_with(ownName + "/")) return rootName + "/" + text;
    if (engine::ContentStore::Instance().HasAsset(text)) return value;
    return nullptr;
}

nlohmann::json Components(const nlohmann::json& shipped, const std::string& rootName, const std::string& ownName,
                          const nlohmann::json& fields) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& component : shipped) {
        const std::string type = component.value("type", "");
        nlohmann::json kept = {{"type", type}};
        for (auto it = component.begin(); it != component.end(); ++it) {
            if (it.key() == "type") continue;
            nlohmann::json value = Resolvable(it.value(), rootName, ownName);
            // A null leaves the key out altogether, so no null is written over the setting.
            if (!value.is_null()) kept[it.key()] = std::move(value);
        }
        // Merged last and unfiltered, so the test's value wins over the shipped one. Keys it does
        // not name keep their shipped values.
        if (auto given = fields.find(type); given != fields.end()) kept.update(*given);
        out.push_back(std::move(kept));
    }
    return out;
}

bool Holds(const nlohmann::json& child, const std::string& manager) {
    for (const auto& component : child.value("components", nlohmann::json::array())) {
        if (component.value("type", "") == manager) return true;
    }
    return false;
}

nlohmann::json ManagerNodes(const nlohmann::json& shipped, const std::string& rootName,
                            const std::vector<std::string>& managers, const nlohmann::json& fields) {
    nlohmann::json nodes = nlohmann::json::array();
    std::vector<std::string> missing = managers;
    // The outer loop runs over the prefab's children, so the nodes follow its order and not that
    // of the request.
    for (const auto& child : shipped.value("children", nlohmann::json::array())) {
        auto asked = std::find_if(missing.begin(), missing.end(), [&](const std::string& m) { return Holds(child, m); });
        if (asked == missing.end()) continue;
        // A name is used up by the first child that holds it; those still in the list after the
        // loop were not found.
        missing.erase(asked);
        // The copy brings the child's name and nested children along unchanged; only its own
        // components are filtered.
        nlohmann::json node = child;
        node["components"] =
            Components(child.value("components", nlohmann::json::array()), rootName, child.value("name", ""), fields);
        nodes.push_back(std::move(node));
    }
    for (const std::string& m : missing) ADD_FAILURE() << "the shipped GAME MANAGER prefab holds no " << m;
    return nodes;
}

}  // namespace

engine::GameObject* MakeGameRoot(const std::vector<std::string>& managers, const nlohmann::json& fields) {
    const nlohmann::json shipped = ShippedRoot();
    const std::string rootName = shipped.value("name", "GAME MANAGER");
    // The root keeps all its own component entries whatever managers are asked for; only the
    // children are selected.
    nlohmann::json root = {
        {"name", rootName},
        {"components", Components(shipped.value("components", nlohmann::json::array()), rootName, rootName, fields)},
        {"children", ManagerNodes(shipped, rootName, managers, fields)}};
    return BuildFromJson(root);
}

std::vector<std::string> ShippedManagers() {
    std::vector<std::string> managers;
    for (const auto& child : ShippedRoot().value("children", nlohmann::json::array())) {
        for (const auto& component : child.value("components", nlohmann::json::array()))
            managers.push_back(component.value("type", ""));
    }
    return managers;
}

void AddManagers(engine::GameObject* root, const std::vector<std::string>& managers, const nlohmann::json& fields) {
    const nlohmann::json nodes = ManagerNodes(ShippedRoot(), root->name(), managers, fields);
    if (!nodes.empty()) BuildFromJson(nodes, root->transform());
}

game::FlagManager* MakeBoundFlags(const std::vector<std::string>& otherManagers,
                                  engine::SharedList<game::GameFlagData> records) {
    std::vector<std::string> managers = otherManagers;
    // Added here, so callers leave it out of otherManagers: naming it twice would ask for two
    // children that hold one.
    managers.push_back("FlagManager");
    auto* flags = MakeGameRoot(managers)->GetComponentInChildren<game::FlagManager>();
    engine::Engine::Current().Step(1.0f / 60.0f);
    flags->Bind(std::move(records));
    return flags;
}

}  // namespace testsupport
