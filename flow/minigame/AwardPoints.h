#pragma once

#include "engine/serialization/EnumNames.h"

#include <array>
#include <string_view>

namespace game {

/// The score awards scene objects give; a minigame's point table turns each into points.
enum class AwardPoints { AddMajor = 0, AddMinor = 1, MinusMajor = 2, MinusMinor = 3 };

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::AwardPoints> =
    std::array<std::string_view, 4>{"AddMajor", "AddMinor", "MinusMajor", "MinusMinor"};
