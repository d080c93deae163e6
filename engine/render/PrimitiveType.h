#pragma once

#include "engine/serialization/EnumNames.h"

#include <array>
#include <string_view>

namespace engine {

/// The built-in shapes props are made of. Cube: 1 x 1 x 1; Sphere: 1 across; Capsule and
/// Cylinder: 2 tall, 1 across, standing on Y; Plane: 10 x 10 facing up; Quad: 1 x 1 facing -Z
/// (towards a camera that looks along +Z). All centred on their origin.
enum class PrimitiveType { None = 0, Cube = 1, Sphere = 2, Capsule = 3, Cylinder = 4, Plane = 5, Quad = 6 };

template <>
inline constexpr auto kEnumNames<PrimitiveType> =
    std::array<std::string_view, 7>{"None", "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};

}  // namespace engine
