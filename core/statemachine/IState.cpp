/*
 * Derives a state's default text form from its runtime type, by demangling the type name and
 * cutting off the leading scopes.
 */
#include "core/statemachine/IState.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

namespace qvtools::statemachine {

namespace {

// The demangler allocates its buffer with malloc, hence std::free as deleter. On failure the
// mangled name is returned.
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// Only a "::" outside template arguments and parameter lists separates a scope, so
// "ns::Wait<ns::Door>" keeps its argument intact.
std::string_view WithoutScopes(std::string_view name) {
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // In "game::npc::Idle", start moves to 6 and then 11, which leaves "Idle".
        if (c == '<' || c == '(') ++depth;
        else if (c == '>' || c == ')') --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

}  // namespace

std::string IState::ToString() const {
    // Copied into a string at once, as the view points into a temporary.
    return std::string(WithoutScopes(Demangle(typeid(*this).name())));
}

}  // namespace qvtools::statemachine
