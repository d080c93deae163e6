#pragma once

#include "engine/serialization/EnumNames.h"

#include <array>
#include <string_view>

namespace game {

/// What a score does to the streak: leaves it, extends it, or ends it.
enum class StreakType { None = 0, Add = 1, Lost = 2 };

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::StreakType> = std::array<std::string_view, 3>{"None", "Add", "Lost"};
