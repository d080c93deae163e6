/*
 * Attaches the component to its event channel on enable and detaches it on disable; with no event
 * set, enabling logs an error and disabling does nothing.
 */
#include "core/events/GameEventListener.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(GameEventListener);

void GameEventListener::OnEnable() {
    if (!_gameEvent) {
        engine::Log::Error("GameEventListener on '{}' has no game event to listen to", gameObject()->Path());
        return;
    }
    _gameEvent->Register(this);
}

void GameEventListener::OnDisable() {
    if (_gameEvent) _gameEvent->Deregister(this);
}

}  // namespace game
