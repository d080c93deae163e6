/*
 * Wraps getenv, copying the value so that later changes to the environment cannot alter it.
 */
#include "engine/platform/Environment.h"

#include <cstdlib>

namespace engine {

std::optional<std::string> Environment::Get(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

}  // namespace engine
