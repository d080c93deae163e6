#pragma once

#include "core/statemachine/StateMachine.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "minigames/balloon_assault/BalloonHolder.h"
#include "world/character/Character.h"
#include "world/character/Player.h"
#include "world/npc/paths/NpcPathStates.h"
#include "world/npc/paths/PathingController.h"
#include "world/npc/states/LookAtState.h"
#include "world/npc/states/LookAtWaypointTargetState.h"
#include "world/npc/states/MoveToState.h"
#include "world/stealth/AwarenessController.h"

#include <memory>

namespace game {

class BalloonAssaultMinigameManager;

/// A person walking a patrol path in balloon assault, whom the player sneaks up on to tie
/// balloons to. Seeing the player costs it every balloon (and the player points): it stares a
/// while, then walks off to the nearest exit; so does one whose slots are all filled. At the
/// exit it says so, and the run sends it back in on a new path. The run manager builds it with
/// Init and ticks it every gameplay frame; a timing meter holds it where it is.
class BalloonPatrolController : public engine::Component {
public:
    static constexpr float kExitArrival = 0.2f;

    /// It reached its exit.
    engine::Event<BalloonPatrolController*> OnExit;

    bool Debugging = false;

    PathingController* Pathing() const { return _pathingController.Get(); }
    void SetPath(PathingController* path) { _pathingController = path; }
    game::Character* Character() const { return _character.Get(); }
    AwarenessController* Awareness() const { return _awareness.Get(); }
    BalloonHolder* Holder() const { return _balloonHolder.Get(); }
    qvtools::statemachine::StateMachine* StateMachine() const { return _stateMachine.get(); }
    qvtools::statemachine::IState* CurrentState() const { return _stateMachine ? _stateMachine->CurrentState() : nullptr; }
    MoveToState* MoveState() const { return _moveState.get(); }
    LookAtWaypointTargetState* LookState() const { return _lookState.get(); }
    MoveToState* MoveToExit() const { return _moveToExit.get(); }
    LookAtState* LookAtPlayerState() const { return _lookAtPlayer.get(); }
    PauseState* PausedState() const { return _pausedState.get(); }
    qvtools::statemachine::IState* PreviousState() const { return _previousState; }
    bool Paused() const { return _paused; }
    float DelayTimer() const { return _delayTimer; }
    float DelayDuration() const { return _delayDuration; }

    void Init();
    void Tick();
    void Reset();
    /// Holds it where it is; a second hold keeps the state the first one will return to.
    void Pause();
    void Unpause();

    // Transition conditions; each acts as it is tested.
    bool PlayerSpotted();
    bool BalloonsCompleted();
    bool BalloonsPopped();
    bool IsDoneLooking();
    /// Heads for the run's exit nearest to it (the first of equals).
    void SetNearestExit();

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Debugging", Debugging);
        f("_delayDuration", _delayDuration);
    }

private:
    void BuildStates();
    void AddTransitions();
    engine::Transform* CurrentPointTransform() const;
    Movement* Mover() const;

    engine::Ref<game::Character> _character;
    engine::Ref<AwarenessController> _awareness;
    engine::Ref<BalloonHolder> _balloonHolder;
    engine::Ref<game::Player> _player;
    engine::Ref<BalloonAssaultMinigameManager> _manager;
    engine::Ref<PathingController> _pathingController;
    float _delayDuration = 2.0f;
    float _delayTimer = 0.0f;

    std::unique_ptr<qvtools::statemachine::StateMachine> _stateMachine;
    std::unique_ptr<MoveToState> _moveState;
    std::unique_ptr<LookAtWaypointTargetState> _lookState;
    std::unique_ptr<MoveToState> _moveToExit;
    std::unique_ptr<LookAtState> _lookAtPlayer;
    std::unique_ptr<PauseState> _pausedState;
    bool _paused = false;
    qvtools::statemachine::IState* _previousState = nullptr;
};

}  // namespace game
