#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Event.h"
#include "world/openables/IReset.h"

namespace engine {
class Collider;
}

namespace game {

/// Something the player takes by walking into its trigger collider. It raises its lists and
/// leaves hiding or destroying its object to them, so one pickup can vanish, pop or stay.
class Pickup : public engine::Component, public IReset {
public:
    /// The authored responses to the player touching it.
    engine::AuthoredEvent<> OnPickedUp;
    /// For code, raised after OnPickedUp.
    engine::Event<> PickedUp;

    /// Switch the pickup's collider on or off (nothing without one).
    void Enable();
    void Disable();
    /// Shows the pickup's object again.
    void Reset() override;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("OnPickedUp", OnPickedUp);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Enable", &Pickup::Enable);
        m("Disable", &Pickup::Disable);
        m("Reset", &Pickup::Reset);
    }

protected:
    /// Raises both notifications when the collider is the player's; true when it was.
    bool TakeBy(engine::Collider& other);

private:
    engine::Ref<engine::Collider> _collider;
};

}  // namespace game
