#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/FlagWritesAfterBind.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"

namespace game {

/// A trigger volume that sets its flag true the first time the player walks in; a flag that
/// is already true is not written again. Walking in before the save is bound (a player who
/// starts inside) sets it once the stored value is read.
class GameFlagTriggerArea : public engine::Component {
public:
    BoolGameFlag* Flag() const { return _gameFlag.Get(); }

    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("gameFlag", _gameFlag);
    }

private:
    engine::AssetRef<BoolGameFlag> _gameFlag;
    FlagWritesAfterBind _writes;
};

}  // namespace game
