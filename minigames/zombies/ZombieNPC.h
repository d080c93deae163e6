#pragma once

#include "core/statemachine/IState.h"
#include "core/statemachine/StateMachine.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "minigames/zombies/IHitTarget.h"
#include "world/character/Character.h"
#include "world/character/Player.h"
#include "world/npc/states/IdleState.h"
#include "world/npc/states/MoveToState.h"
#include "world/stealth/AwarenessController.h"

#include <functional>
#include <memory>

namespace game {

/// A zombie of the zombies minigame: it idles at its spawn, chases a player who comes near
/// (running, until a catch, a stun or a reset ends it), and winds up a catch when close. A
/// catch sends every zombie home. Its room builds it with Init and ticks it while the player
/// is in that room.
class ZombieNPC : public engine::Component, public IHitTarget {
public:
    static constexpr float kHomeArrival = 0.5f;
    static constexpr float kWindUpSeconds = 1.0f;
    static constexpr float kCatchMoveDelay = 3.0f;

    /// A catch succeeded.
    static inline engine::Event<> CaughtPlayer;

    /// Runs to the player's current position every tick.
    class ChaseState : public qvtools::statemachine::IState {
    public:
        ChaseState(game::Character* character, engine::Transform* target);
        void OnEnter() override {}
        void Tick() override;
        void OnExit() override;

    private:
        engine::Ref<game::Character> _character;
        engine::Ref<engine::Transform> _target;
    };

    /// Runs its callback on entry.
    class CatchState : public qvtools::statemachine::IState {
    public:
        explicit CatchState(std::function<void()> onEnter) : _onEnter(std::move(onEnter)) {}
        void OnEnter() override { if (_onEnter) _onEnter(); }
        void Tick() override {}
        void OnExit() override {}

    private:
        std::function<void()> _onEnter;
    };

    bool Debugging = false;

    void Init();
    void Tick();
    /// Starts the wind-up; a second one while it runs is ignored.
    void Catch();
    /// Home it goes: a wind-up under way is called off.
    void ResetCatch();
    void StopChase() { ResetCatch(); }
    void Stun(float duration) override;
    engine::Transform* Transform() const override { return transform(); }

    qvtools::statemachine::IState* CurrentState() const { return _stateMachine ? _stateMachine->CurrentState() : nullptr; }
    IdleState* Idle() const { return _idleState.get(); }
    MoveToState* MoveHome() const { return _moveState.get(); }
    ChaseState* Chase() const { return _chaseState.get(); }
    CatchState* CatchAttempt() const { return _catchState.get(); }
    bool CatchRunning() const { return _catchRoutine.IsRunning(); }
    bool RotatingTowardsPlayer() const { return _rotateTowardsPlayer; }
    engine::Transform* Spawn() const { return _spawn.Get(); }
    float ChaseDistance() const { return _chaseDistance; }
    float CatchDistance() const { return _catchDistance; }
    bool Stunned() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Debugging", Debugging);
        f("_chaseDistance", _chaseDistance);
        f("_catchDistance", _catchDistance);
        f("_spawn", _spawn);
    }

private:
    engine::Routine CatchRoutine();
    float DistanceToPlayer() const;
    Movement* Mover() const;

    engine::Ref<game::Player> _player;
    engine::Ref<game::Character> _character;
    engine::Ref<AwarenessController> _awarenessController;
    float _chaseDistance = 5.0f;
    float _catchDistance = 1.0f;
    engine::Ref<engine::Transform> _spawn;

    std::unique_ptr<qvtools::statemachine::StateMachine> _stateMachine;
    std::unique_ptr<IdleState> _idleState;
    std::unique_ptr<MoveToState> _moveState;
    std::unique_ptr<ChaseState> _chaseState;
    std::unique_ptr<CatchState> _catchState;
    bool _rotateTowardsPlayer = false;
    engine::Routine _catchRoutine;
    /// This zombie is raising CaughtPlayer: its own answer must not stop the routine raising it.
    bool _raisingCatch = false;
    engine::Subscription _caught;
};

}  // namespace game
