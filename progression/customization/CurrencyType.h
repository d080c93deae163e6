#pragma once

#include "engine/serialization/EnumNames.h"

namespace game {

/// How a catalogue item is paid for; Hidden items are not offered in the store.
enum class CurrencyType { Free = 0, Soft = 1, Premium = 2, Hidden = 3 };

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::CurrencyType> =
    std::array<std::string_view, 4>{"Free", "Soft", "Premium", "Hidden"};
