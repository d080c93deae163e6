#pragma once

#include "progression/rewards/Reward.h"

namespace game {

/// A reward kind with one authored Value of type T.
template <class T>
class TypedReward : public Reward {
public:
    const T& Value() const { return _value; }

    template <class F>
    void Fields(F& f) {
        Reward::Fields(f);
        f("Value", _value);
    }

private:
    T _value{};
};

}  // namespace game
