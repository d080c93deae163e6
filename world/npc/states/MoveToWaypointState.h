#pragma once

#include "core/statemachine/IState.h"
#include "engine/core/Ref.h"
#include "world/character/Character.h"
#include "world/npc/paths/PathingController.h"

namespace game {

/// Walks the NPC to its path's current point; the owner decides when it has arrived
/// (usually PathingController::InRangeOfWaypoint). An empty path sends it nowhere.
class MoveToWaypointState : public qvtools::statemachine::IState {
public:
    MoveToWaypointState(game::Character* character, PathingController* pathingController);

    void OnEnter() override;
    void Tick() override {}
    void OnExit() override;

    void UpdatePathingController(PathingController* pathingController) { _pathingController = pathingController; }
    PathingController* GetPathingController() const { return _pathingController.Get(); }

private:
    engine::Ref<game::Character> _character;
    engine::Ref<PathingController> _pathingController;
};

}  // namespace game
