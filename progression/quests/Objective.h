#pragma once

#include "core/flags/GameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/serialization/EnumNames.h"

#include <string>

namespace game {

/// One thing a quest step asks for: a game flag to reach a target. Only flag objectives can
/// ever be complete. Steps hold their objectives by value, and scene components keep copies of
/// one, matched to the quest's by the flag.
struct Objective {
    enum class ObjectiveType { GameFlag = 0, Item = 1, Kill = 2 };

    game::GameFlag* GameFlag() const { return _gameFlag.Get(); }
    int Required() const { return _required; }
    void SetRequired(int required) { _required = required; }

    /// A flag objective whose bool flag is true, or whose integer flag is at least Required;
    /// anything else (another kind, no flag, a flag of another kind) is never complete.
    bool IsCompleted() const;
    /// The flag's name for a bool flag; "Name (value/Required)" for an integer flag; the
    /// kind's name for an item or kill objective; "Invalid/Unknown Objective Type" otherwise.
    std::string ToString() const;
    /// It has a flag and the flag counts (so the authoring tools show Required).
    bool _isIntGameFlag() const;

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
    /// What the quest log and tracker show for it.
    std::string Description;
};

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::Objective::ObjectiveType> =
    std::array<std::string_view, 3>{"GameFlag", "Item", "Kill"};
