/*
 * Slides a transform to an end point fixed on entry, so the offset counts from wherever the
 * transform stood at that moment.
 */
#include "minigames/balloon_assault/MovePositionState.h"

#include "engine/Time.h"

#include <algorithm>

namespace game {

void MovePositionState::OnEnter() {
    _timer = 0.0f;
    _isDone = false;
    if (engine::Transform* target = _target.Get()) _endPosition = target->position() + _targetPosition;
}

void MovePositionState::Tick() {
    engine::Transform* target = _target.Get();
    if (!target) return;
    if (glm::distance(target->position(), _endPosition) <= kArrivalDistance) {
        _isDone = true;
        OnIsDone.Raise();
        return;
    }
    if (_isDone) return;
    // The share is the seconds spent so far: at 0.25 s with 0.8 units left, this tick covers 0.2.
    // The first tick moves nothing.
    target->SetPosition(glm::mix(target->position(), _endPosition, std::clamp(_timer, 0.0f, 1.0f)));
    _timer += static_cast<float>(engine::Time::deltaTime);
}

}  // namespace game
