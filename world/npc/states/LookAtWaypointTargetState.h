#pragma once

#include "core/statemachine/IState.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "world/character/Character.h"
#include "world/npc/paths/PathingController.h"

namespace game {

/// At a path point, looks at the point's point of interest for the path's look time when the
/// path stops to look; done at once otherwise (or when there is nothing to look at).
class LookAtWaypointTargetState : public qvtools::statemachine::IState {
public:
    LookAtWaypointTargetState(game::Character* character, PathingController* pathingController);

    void OnEnter() override;
    void Tick() override;
    void OnExit() override {}

    bool IsDone = false;
    void UpdatePathingController(PathingController* pathingController) { _pathingController = pathingController; }
    double LookEndTime() const { return _lookEndTime; }
    engine::Transform* LookTarget() const { return _lookTarget.Get(); }

private:
    engine::Ref<game::Character> _character;
    engine::Ref<PathingController> _pathingController;
    double _lookEndTime = 0.0;
    engine::Ref<engine::Transform> _lookTarget;
};

}  // namespace game
