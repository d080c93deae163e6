/*
 * Restarts the timer before running the action, then counts frame time in Tick.
 */
#include "world/npc/states/ActionState.h"

#include "engine/Time.h"

namespace game {

void ActionState::OnEnter() {
    _timer = 0.0f;
    if (_action) _action();
}

void ActionState::Tick() {
    if (_timer < _duration) _timer += engine::Time::deltaTime;
}

}  // namespace game
