#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The process environment, as settings read their overrides from it.
class Environment {
public:
    /// The variable's value when it is set and not empty.
    static std::optional<std::string> Get(std::string_view name);
};

}  // namespace engine
