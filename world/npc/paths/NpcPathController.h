#pragma once

#include "core/statemachine/StateMachine.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "world/character/BaseMovement.h"
#include "world/npc/paths/PathingController.h"
#include "world/npc/paths/Pathpoint.h"

#include <memory>

namespace game {

class LookAtTargetState;
class MoveToNextWaypointState;
class PauseState;

/// A ready-made walker: moves its NPC from point to point of a path, looks at each point's
/// point of interest when the path says so, pauses on request and reports the end of a Reset
/// route. It keeps its own index and walking direction, so several walkers can share a path.
/// It ticks itself each frame unless ManualTick says its owner does.
class NpcPathController : public engine::Component {
public:
    engine::Event<NpcPathController*> FinishedRoute;

    NpcPathController();
    ~NpcPathController() override;

    game::PathingController* PathingController() const { return _pathingController.Get(); }
    Pathpoint* StartPointOverride() const { return _startPathpointOverride.Get(); }
    game::BaseMovement* BaseMovement() const { return _baseMovement.Get(); }
    bool TeleportToStartOnFinish() const { return _teleportToStartOnFinish; }
    bool InitOnStart() const { return _initOnStart; }
    qvtools::statemachine::StateMachine* StateMachine() const { return _stateMachine.get(); }

    int CurrentWaypointIndex = 0;
    bool ManualTick = false;
    bool Paused() const { return _pause; }
    /// The direction of this walker on a Reverse path.
    bool Reversing() const { return _reversing; }

    void Init() { Init(_pathingController.Get()); }
    /// Starts walking the path from the start point (point 0 when it is not on the path); an
    /// empty path leaves the walker standing without a state.
    void Init(game::PathingController* path);
    void Tick();
    void SetPause(bool pause) { _pause = pause; }
    void SetOverrideWaypoint(Pathpoint* point) { _startPathpointOverride = point; }
    void ClearOverrideWaypoint() { _startPathpointOverride = nullptr; }
    void TriggerFinish() { FinishedRoute.Raise(this); }

    void Awake() override;
    void Start() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("pathingController", _pathingController);
        f("startPathpointOverride", _startPathpointOverride);
        f("ManualTick", ManualTick);
        f("_initOnStart", _initOnStart);
        f("_teleportToStartOnFinish", _teleportToStartOnFinish);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Init", static_cast<void (NpcPathController::*)()>(&NpcPathController::Init));
        m("SetPause", &NpcPathController::SetPause);
        m("ClearOverrideWaypoint", &NpcPathController::ClearOverrideWaypoint);
        m("TriggerFinish", &NpcPathController::TriggerFinish);
    }

private:
    friend class LookAtTargetState;

    /// Moves the index on after a look (or ends a Reset route at its last point).
    void LeavePoint();

    engine::Ref<game::PathingController> _pathingController;
    engine::Ref<Pathpoint> _startPathpointOverride;
    engine::Ref<game::BaseMovement> _baseMovement;
    bool _initOnStart = true;
    bool _teleportToStartOnFinish = true;
    bool _pause = false;
    bool _reversing = false;
    std::unique_ptr<qvtools::statemachine::StateMachine> _stateMachine;
    std::unique_ptr<MoveToNextWaypointState> _move;
    std::unique_ptr<LookAtTargetState> _look;
    std::unique_ptr<PauseState> _pauseState;
};

}  // namespace game
