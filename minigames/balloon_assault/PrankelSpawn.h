#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/physics/Collider.h"

namespace game {

/// A spot a Prankel can come up out of: its trigger tells whoever listens when the player
/// steps in and out. The zombie rooms use the same markers, only for their positions, as the
/// places their cages stand.
class PrankelSpawn : public engine::Component {
public:
    engine::Event<PrankelSpawn*> Entered;
    engine::Event<PrankelSpawn*> Exited;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
