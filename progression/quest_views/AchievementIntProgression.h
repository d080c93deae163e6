#pragma once

#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"

#include <vector>

namespace game {

/// Adds to achievement counters from a designer hook, while quests are switched on.
class AchievementIntProgression : public engine::Component {
public:
    void IncrementFlags();

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Amount", Amount);
        f("GameFlags", GameFlags);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("IncrementFlags", &AchievementIntProgression::IncrementFlags);
    }

    int Amount = 0;
    std::vector<engine::AssetRef<IntGameFlag>> GameFlags;
};

}  // namespace game
