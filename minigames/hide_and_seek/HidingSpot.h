#pragma once

#include "core/effects/VFXSpawn.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"
#include "world/character/Player.h"
#include "world/interaction/InteractionBehaviour.h"

namespace engine {
class Collider;
}

namespace game {

/// A place the player slips into through the action button (a bin, a bush, a box): inside,
/// guards cannot catch and the phone rings quietly. Only one spot holds the player at a time.
class HidingSpot : public InteractionBehaviour {
public:
    /// Whether the player is hidden after the change.
    static inline engine::Event<bool> Hiding;
    /// The spot the player hides in, or none.
    static inline engine::Ref<HidingSpot> CurrentHidingSpot;
    static bool PlayerHidden() { return static_cast<bool>(CurrentHidingSpot); }
    /// Brings the player out of any spot at once (a new run starts in the open).
    static void ClearHiding();

    engine::Ref<VFXSpawn> PoofEffect;

    engine::Transform* Exit() const { return _exit.Get(); }
    engine::Transform* Inside() const { return _inside.Get(); }

    void Action() override;
    void SetOpen(bool open);
    void SetPlayerHiding(bool hide);

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("_exit", _exit);
        f("_inside", _inside);
        f("_animator", _animator);
        f("PoofEffect", PoofEffect);
    }
    template <class M>
    static void Methods(M& m) {
        InteractionBehaviour::Methods(m);
        m("SetOpen", &HidingSpot::SetOpen);
        m("SetPlayerHiding", &HidingSpot::SetPlayerHiding);
    }

private:
    engine::Routine HideRoutine(bool hide);
    void PlacePlayer(engine::Transform* at);

    engine::Ref<engine::Transform> _exit;
    engine::Ref<engine::Transform> _inside;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<game::Player> _player;
};

}  // namespace game
