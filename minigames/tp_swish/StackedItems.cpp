#include "minigames/tp_swish/StackedItems.h"

#include "engine/Log.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(StackedItems);

void StackedItems::IncrementTarget() {
    ++_targetHit;
    engine::Log::Info("Hit: {}", _targetHit);
    if (_targetHit == static_cast<int>(_rigidbodies.size()) && _gameEvent) _gameEvent->Invoke();
}

}  // namespace game
