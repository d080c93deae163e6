#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"

#include <vector>

namespace game {

/// Sets achievement flags from a designer hook, while quests are switched on.
class AchievementBoolProgression : public engine::Component {
public:
    void IncrementFlags();

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Value", Value);
        f("GameFlags", GameFlags);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("IncrementFlags", &AchievementBoolProgression::IncrementFlags);
    }

    bool Value = true;
    std::vector<engine::AssetRef<BoolGameFlag>> GameFlags;
};

}  // namespace game
