#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "world/triggers/CharacterPosition.h"

#include <vector>

namespace game {

/// A zone that, when the player enters it, tells a minigame's characters where to go next.
class CharacterPositionTrigger : public engine::Component {
public:
    /// Raised with the trigger's own list (not a copy).
    static inline engine::Event<const std::vector<CharacterPosition>&> UpdatePositions;

    const std::vector<CharacterPosition>& Positions() const { return _positions; }

    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Positions", _positions);
    }

private:
    std::vector<CharacterPosition> _positions;
};

}  // namespace game
