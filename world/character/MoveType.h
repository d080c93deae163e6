#pragma once

#include "engine/serialization/EnumNames.h"

namespace game {

/// What a movement style means to other systems: awareness does not hear a sneaking target and
/// hears a dashing one faster.
enum class MoveType { Default = 0, Sneak = 1, Dash = 2, Drive = 3 };

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::MoveType> =
    std::array<std::string_view, 4>{"Default", "Sneak", "Dash", "Drive"};
