#pragma once

#include "core/flags/FlagWritesAfterBind.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace game {

/// A trigger volume that adds its amount to an integer flag every time the player walks in;
/// entries before the save is bound are added to the stored count once it is.
class GameFlagTriggerAreaForIntFlags : public engine::Component {
public:
    IntGameFlag* Flag() const { return _intGameFlag.Get(); }
    int32_t Amount() const { return _amount; }

    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_intGameFlag", _intGameFlag);
        f("_amount", _amount);
    }

private:
    engine::AssetRef<IntGameFlag> _intGameFlag;
    int32_t _amount = 0;
    FlagWritesAfterBind _writes;
};

}  // namespace game
