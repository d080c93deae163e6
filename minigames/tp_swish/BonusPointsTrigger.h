#pragma once

#include "world/character/Modifier.h"
#include "world/triggers/TriggerEvent.h"

namespace game {

/// A bonus zone across a lane: a cart (a throw target) inside it is worth more, by the zone's
/// point modifier, until it leaves.
class BonusPointsTrigger : public TriggerEvent {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    const game::Modifier& PointModifier() const { return _modifier; }

    template <class F>
    void Fields(F& f) {
        TriggerEvent::Fields(f);
        f("_modifier", _modifier);
    }

private:
    game::Modifier _modifier;
};

}  // namespace game
