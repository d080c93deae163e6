#pragma once

#include "engine/serialization/EnumNames.h"

namespace game {

/// The kind of a quest; the server's records carry the value's name.
enum class QuestType { Default = 0, Daily = 1, World = 2, Challenges = 3, Login = 4 };

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::QuestType> =
    std::array<std::string_view, 5>{"Default", "Daily", "World", "Challenges", "Login"};
