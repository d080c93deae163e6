#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <typeindex>

namespace testsupport {

/// Builds objects from a JSON snippet written as a scene's objects are: one object or a list of
/// them, each with "name", "components" (a "type" and its fields), "children", or a "prefab"
/// with "overrides". It goes through the content builder, so fields are filled and links
/// resolved before anything wakes, as in a loaded scene. Paths resolve from the active scene's
/// roots ("Canvas/Bar:Slider"), or from the holder with "./". Built under the parent when one is
/// given. Returns the first root (null, with a test failure, when nothing was built).
engine::GameObject* BuildFromJson(const nlohmann::json& snippet, engine::Transform* parent = nullptr);

/// The same, returning the first T on the first root or under it (a test failure when none).
template <class T>
T* BuildFromJson(const nlohmann::json& snippet, engine::Transform* parent = nullptr) {
    engine::GameObject* root = BuildFromJson(snippet, parent);
    T* component = root ? root->GetComponentInChildren<T>(true) : nullptr;
    if (root && !component) ADD_FAILURE() << "the snippet built no such component under '" << root->name() << "'";
    return component;
}

/// The registered content name of a component type ("Door" for game::Door).
std::string TypeName(std::type_index type);

/// When a built object wakes: at once, as content does, or once the test activates it (it is
/// built inactive, for a test that listens to what it does as it wakes).
enum class Wake { Now, WhenActivated };

/// One object with one component of type T and its fields, built as above:
/// `BuildWith<Door>("Door", {{"_unlocked", false}})`.
template <class T>
T* BuildWith(const std::string& objectName, nlohmann::json fields = nlohmann::json::object(), Wake wake = Wake::Now,
             engine::Transform* parent = nullptr) {
    fields["type"] = TypeName(typeid(T));
    return BuildFromJson<T>(
        {{"name", objectName}, {"active", wake == Wake::Now}, {"components", nlohmann::json::array({fields})}}, parent);
}

}  // namespace testsupport
