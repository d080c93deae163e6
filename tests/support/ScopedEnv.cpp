/*
 * Copies the variable's old value before writing the new one, and the destructor puts it back
 * through the same helper: a variable that was unset is unset again, not left empty.
 */
#include "support/ScopedEnv.h"

#include <cstdlib>

namespace testsupport {

namespace {

void Put(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : _name(std::move(name)) {
    if (const char* previous = std::getenv(_name.c_str())) _previous = previous;
    Put(_name, value);
}

ScopedEnv::~ScopedEnv() { Put(_name, _previous); }

}  // namespace testsupport
