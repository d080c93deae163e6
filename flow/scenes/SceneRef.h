#pragma once

#include "engine/serialization/ReadContext.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class JsonWriter;
}

namespace game {

/// A reference to one scene of the content by its key (the scene's name in the build list).
/// Content writes it as the name; a name the build list lacks is reported when read.
class SceneRef {
public:
    SceneRef() = default;
    explicit SceneRef(std::string key) : _key(std::move(key)) {}

    const std::string& Key() const { return _key; }
    bool IsSet() const { return !_key.empty(); }

    friend void ReadField(const nlohmann::json& j, SceneRef& ref, engine::ReadContext& ctx, std::string_view field);
    friend void WriteField(engine::JsonWriter& w, const SceneRef& ref);

private:
    std::string _key;
};

}  // namespace game
