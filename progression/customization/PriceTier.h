#pragma once

#include "engine/serialization/EnumNames.h"

namespace game {

/// A catalogue item's price band; its slot's price tables give the amount.
enum class PriceTier { TierOne = 0, TierTwo = 1, TierThree = 2 };

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::PriceTier> =
    std::array<std::string_view, 3>{"TierOne", "TierTwo", "TierThree"};
