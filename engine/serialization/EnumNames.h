#pragma once

#include <array>
#include <string_view>
#include <type_traits>

namespace engine {

/// Names of an enum's values for content that writes them by name. Specialise with the names
/// in value order starting at 0:
///   template <> inline constexpr auto engine::kEnumNames<game::QuestType> =
///       std::array<std::string_view, 5>{"Default", "Daily", "World", "Challenges", "Login"};
/// Enums without names are read from integers only. They are always written as integers.
template <class E>
inline constexpr std::array<std::string_view, 0> kEnumNames{};

template <class E>
constexpr std::string_view EnumName(E value) {
    const auto& names = kEnumNames<E>;
    auto index = static_cast<size_t>(static_cast<std::underlying_type_t<E>>(value));
    return index < names.size() ? names[index] : std::string_view();
}

}  // namespace engine
