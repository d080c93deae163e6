#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

namespace game {

/// One scripted walk toward a target (doors, conversations, minigame set-ups). Its clock runs
/// three times the frame time, and the walk ends only once that clock has reached 3 (one
/// second) and the walker is within kArrivalDistance of the target: a walk lasts at least a
/// second however close it starts.
class MoveTransition {
public:
    static constexpr float kMinimumTime = 3.0f;
    static constexpr float kArrivalDistance = 0.25f;

    MoveTransition(engine::Transform* target, bool finishWhenDone);

    engine::Transform* Target() const { return _target.Get(); }
    /// Where the walk heads: the target's position when the walk started.
    const glm::vec3& Destination() const { return _destination; }
    bool FinishWhenDone() const { return _finishWhenDone; }
    float Timer() const { return _timer; }

    void Advance(float deltaTime) { _timer += 3.0f * deltaTime; }
    /// The walker at that position has arrived. A target that is gone counts where it was.
    bool IsFinished(const glm::vec3& walkerPosition) const;

private:
    engine::Ref<engine::Transform> _target;
    glm::vec3 _destination{0.0f};
    bool _finishWhenDone = false;
    float _timer = 0.0f;
};

}  // namespace game
