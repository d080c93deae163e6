#pragma once

#include <optional>
#include <string>

namespace testsupport {

/// Sets (or, given nullopt, unsets) an environment variable for one scope and puts the old
/// value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _previous;
};

}  // namespace testsupport
