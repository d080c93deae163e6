#pragma once

#include "core/game/PlayerTag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "world/character/Movement.h"
#include "world/character/MovementConfig.h"
#include "world/triggers/TriggerEvent.h"

namespace game {

/// A zone that gives the player's mover its own movement config (speeds, styles, energy)
/// while the player is inside. Leaving, or the zone switching off with the player inside,
/// binds that mover's base config, whatever was bound before entering. Its lists and tag work
/// as on any trigger volume; the switch itself is for movers tagged "Player" only.
class MovementTypeTrigger : public TriggerEvent {
public:
    bool Active() const { return _active; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        TriggerEvent::Fields(f);
        f("MovementType", _movementType);
    }

private:
    void Restore();

    engine::AssetRef<MovementConfig> _movementType;
    engine::Ref<Movement> _movement;
    bool _active = false;
};

}  // namespace game
