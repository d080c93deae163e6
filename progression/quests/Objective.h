#pragma once

#include "core/flags/GameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/serialization/EnumNames.h"

#include <string>

namespace game {

/// One thing a quest step asks for: a game flag to reach a target. Only flag objectives can
/// ever be complete.
struct Objective {
    enum class ObjectiveType { GameFlag = 0, Item = 1, Kill = 2 };

    game::GameFlag* GameFlag() const { return _gameFlag.Get(); }
    int Required() const { return _required; }
    void SetRequired(int required) { _required = required; }

    template <class F>
    void Fields(F& f) {
        f("_objectiveTypetype", _objectiveTypetype);
        f("_gameFlag", _gameFlag);
        f("_required", _required);
        f("Description", Description);
    }

    ObjectiveType _objectiveTypetype = ObjectiveType::GameFlag;
    engine::AssetRef<game::GameFlag> _gameFlag;
    int _required = 0;
    std::string Description;
};

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::Objective::ObjectiveType> =
    std::array<std::string_view, 3>{"GameFlag", "Item", "Kill"};
