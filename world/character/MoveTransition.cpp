/*
 * Judges whether a scripted walk has arrived, measuring against the target's present position
 * while it exists.
 */
#include "world/character/MoveTransition.h"

namespace game {

// The position is copied now as the fallback; a null target leaves the world origin.
MoveTransition::MoveTransition(engine::Transform* target, bool finishWhenDone)
    : _target(target), _destination(target ? target->position() : glm::vec3(0.0f)), _finishWhenDone(finishWhenDone) {}

bool MoveTransition::IsFinished(const glm::vec3& walkerPosition) const {
    engine::Transform* target = _target.Get();
    glm::vec3 goal = target ? target->position() : _destination;
    return _timer >= kMinimumTime && glm::distance(walkerPosition, goal) < kArrivalDistance;
}

}  // namespace game
