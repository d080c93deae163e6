#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Routine.h"
#include "world/character/Player.h"
#include "world/interaction/InteractionBehaviour.h"

#include <vector>

namespace game {

/// A parked cart the player can steal on the action button: the player walks to its handle
/// and the cart joins the chain of carts stolen so far. A chain pushed into the next cart
/// steals that one too. The chain is the scene's: a cart leaves it when it goes.
class TheftCart : public InteractionBehaviour {
public:
    static constexpr float kReach = 0.1f;

    /// Every cart stolen so far, once each.
    static inline std::vector<engine::Ref<TheftCart>> CartsDocked;
    /// The last cart stolen (the chain's end), or none.
    static inline engine::Ref<TheftCart> CurrentCart;

    bool Stolen = false;

    void Action() override;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("_handles", _handles);
        f("_trigger", _trigger);
    }

private:
    engine::Routine StealRoutine();

    engine::Ref<engine::Transform> _handles;
    engine::Ref<engine::Collider> _trigger;
    engine::Ref<engine::NavMeshObstacle> _obstacle;
    engine::Ref<Player> _player;
};

}  // namespace game
