#pragma once

#include "engine/serialization/EnumNames.h"

namespace game {

/// A reaction a conversation or a minigame asks of a person.
enum class CharacterReaction { Talk = 0, Laugh = 1, ReactPositive = 2, ReactNegative = 3 };

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::CharacterReaction> =
    std::array<std::string_view, 4>{"Talk", "Laugh", "ReactPositive", "ReactNegative"};
