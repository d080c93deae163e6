#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Reads a JSON document from outside (a content file, a stored record) without ever throwing.
struct JsonDocument {
    /// The document, or nothing with what was wrong in error: the parser's message and, where
    /// it stopped inside the document, the field it was reading ("objects[2].components[0]._speed").
    /// A number too large for a double is such an error.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);
};

}  // namespace engine
