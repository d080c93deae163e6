/*
 * Stores the pause state before raising the event, so listeners read the new value.
 */
#include "core/game/GameManager.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(GameManager);

void GameManager::SetPaused(bool paused) {
    _paused = paused;
    OnPaused.Raise(paused);
}

}  // namespace game
