#pragma once

#include "core/events/GameEvent.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace game {

/// A stack of physics items on a shelf. It counts the items of the stack that land in a
/// target and raises its game event once all of them have.
class StackedItems : public engine::Component {
public:
    /// One more item of this stack landed in a target.
    void IncrementTarget();

    const std::vector<engine::Ref<engine::Rigidbody>>& Rigidbodies() const { return _rigidbodies; }
    int TargetHits() const { return _targetHit; }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_rigidbodies", _rigidbodies);
        f("_gameEvent", _gameEvent);
    }

private:
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
    engine::AssetRef<GameEvent> _gameEvent;
    int _targetHit = 0;
};

}  // namespace game
