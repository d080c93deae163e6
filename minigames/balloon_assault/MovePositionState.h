#pragma once

#include "core/statemachine/IState.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"

#include <glm/glm.hpp>

namespace game {

/// Moves a transform by an offset, starting still and arriving within a second: each tick it
/// closes the gap by a share that grows with the time spent. Done within 0.1 units of the end,
/// when it says so on every tick.
class MovePositionState : public qvtools::statemachine::IState {
public:
    static constexpr float kArrivalDistance = 0.1f;

    engine::Event<> OnIsDone;

    MovePositionState(engine::Transform* target, const glm::vec3& offset) : _target(target), _targetPosition(offset) {}

    void OnEnter() override;
    void Tick() override;
    void OnExit() override {}

    bool IsDone() const { return _isDone; }
    const glm::vec3& EndPosition() const { return _endPosition; }

private:
    engine::Ref<engine::Transform> _target;
    glm::vec3 _targetPosition;
    glm::vec3 _endPosition{0.0f};
    float _timer = 0.0f;
    bool _isDone = false;
};

}  // namespace game
