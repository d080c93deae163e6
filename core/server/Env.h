#pragma once

#include "engine/serialization/EnumNames.h"

namespace game {

/// The game server's environments.
enum class Env { DEVELOPMENT = 0, PRODUCTION = 1 };

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::Env> = std::array<std::string_view, 2>{"DEVELOPMENT", "PRODUCTION"};
