/*
 * Gives a type's readable name without its enclosing namespaces or classes.
 */
#include "engine/util/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && raw ? raw.get() : type.name();
    // Cut at the last "::" outside template arguments.
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        // For "a::B<c::D>" the "::" inside the brackets is at depth 1 and passed over, leaving
        // "B<c::D>".
        if (depth == 0 && c == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

}  // namespace engine
