#pragma once

#include "world/character/Stat.h"

namespace game {

/// A stat holding one value of type T.
template <class T>
class TypedStat : public Stat {
public:
    T Value{};

    template <class F>
    void Fields(F& f) {
        Stat::Fields(f);
        f("Value", Value);
    }
};

}  // namespace game
