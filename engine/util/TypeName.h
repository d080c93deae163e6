#pragma once

#include <string>
#include <typeinfo>

namespace engine {

/// A C++ type's name without namespaces ("game::Door" gives "Door").
std::string DemangledTypeName(const std::type_info& type);

}  // namespace engine
