#pragma once

#include "engine/serialization/EnumNames.h"

namespace game {

/// How much an NPC has noticed its target, as its awareness meter says.
enum class AwarenessState { UNAWARE = 0, ALERT = 1, AWARE = 2 };

/// Which sense fed an awareness meter last.
enum class DetectionType { None = 0, Seen = 1, Heard = 2 };

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::AwarenessState> =
    std::array<std::string_view, 3>{"UNAWARE", "ALERT", "AWARE"};
template <>
inline constexpr auto engine::kEnumNames<game::DetectionType> = std::array<std::string_view, 3>{"None", "Seen", "Heard"};
