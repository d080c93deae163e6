#pragma once

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"
#include "world/character/Player.h"
#include "world/interaction/InteractionBehaviour.h"
#include "world/resources/Resource.h"

namespace game {

/// A refill station of the active resource, used through the action button while the player
/// stands in its volume: it adds one unit every FillDuration seconds while the player stands
/// still, until the resource is full; a step waits while the game is paused. A fill cut short
/// by moving offers the station again while the player is still inside.
class ResourceCache : public InteractionBehaviour {
public:

    /// Raised before each fill step's wait.
    engine::Event<> StartFill;
    /// Raised when a fill step completes, before its unit is added.
    engine::Event<> CompleteFill;

    Resource* GetResource() const { return _resource.Get(); }
    bool Filling() const { return _routine.IsRunning(); }
    bool PlayerInside() const { return _playerInside; }

    void Action() override;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("_resource", _resource);
        f("FillDuration", FillDuration);
    }

    float FillDuration = 0.5f;

private:
    /// Offers the station while its resource is the active one and not full.
    void Offer();
    engine::Routine Fill();
    /// FillDuration of game time in which the game was not paused.
    engine::Routine FillStep();

    engine::Ref<Resource> _resource;
    engine::Routine _routine;
    engine::Ref<Player> _player;
    bool _playerInside = false;
};

}  // namespace game
