#pragma once

#include "core/statemachine/IState.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class NpcPathController;

/// Walks to the walker's current point.
class MoveToNextWaypointState : public qvtools::statemachine::IState {
public:
    explicit MoveToNextWaypointState(NpcPathController& walker) : _walker(walker) {}
    void OnEnter() override;
    void Tick() override {}
    void OnExit() override;

private:
    NpcPathController& _walker;
};

/// Looks at the point's point of interest for the path's look time, then moves the walker on.
class LookAtTargetState : public qvtools::statemachine::IState {
public:
    explicit LookAtTargetState(NpcPathController& walker) : _walker(walker) {}
    void OnEnter() override;
    void Tick() override;
    void OnExit() override;

    bool IsDone = false;
    double LookEndTime() const { return _lookEndTime; }
    engine::Transform* LookTarget() const { return _lookTarget.Get(); }

private:
    NpcPathController& _walker;
    double _lookEndTime = 0.0;
    engine::Ref<engine::Transform> _lookTarget;
};

/// Stands still until the pause is lifted.
class PauseState : public qvtools::statemachine::IState {
public:
    void OnEnter() override {}
    void Tick() override {}
    void OnExit() override {}
};

}  // namespace game
