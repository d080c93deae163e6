#pragma once

#include "engine/serialization/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

/// The kind of a scene, which picks its default screen.
enum class SceneType : int32_t { Zone = 0, Minigame = 1, Punishment = 2, UI = 3 };

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::SceneType> =
    std::array<std::string_view, 4>{"Zone", "Minigame", "Punishment", "UI"};
