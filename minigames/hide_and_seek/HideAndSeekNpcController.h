#pragma once

#include "core/statemachine/StateMachine.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "minigames/hide_and_seek/HideAndSeekGuardStates.h"
#include "world/character/Character.h"
#include "world/character/Player.h"
#include "world/npc/paths/PathingController.h"
#include "world/stealth/AwarenessController.h"

#include <memory>
#include <string>

namespace game {

/// A hide-and-seek guard: patrols its path, looks about at each point, investigates where it
/// last noticed the player when alerted, chases once fully aware and catches a player in the
/// open within reach. A catch sends every guard back to patrol with its meter frozen for a
/// while. The run manager builds it with Init after each intro and ticks it every frame.
class HideAndSeekNpcController : public engine::Component {
public:
    static inline engine::Event<HideAndSeekNpcController*> CaughtPlayer;

    bool Debugging = false;
    /// The name of the state the machine is in, for inspection.
    std::string CurrentState;

    AwarenessController* Awareness() const { return _awareness.Get(); }
    game::Character* Character() const { return _character.Get(); }
    game::Player* Player() const { return _player.Get(); }
    PathingController* Pathing() const { return _pathingController.Get(); }
    qvtools::statemachine::StateMachine* StateMachine() const { return _stateMachine.get(); }
    float CatchRadius() const { return _catchRadius; }
    /// The game-clock time before which the meter stays frozen.
    double AwarenessTimer() const { return _awarenessTimer; }
    bool AlertPending() const { return _alerted; }

    void Init();
    void Tick();
    void Reset();
    void Pause(bool paused);
    void Catch();
    void OnPlayerCaught(HideAndSeekNpcController* catcher);
    void Alert();
    bool HeardNoise();
    bool PlayerHiding();
    void HandleStateChanged(qvtools::statemachine::IState* state);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_awareness", _awareness);
        f("_catchRadius", _catchRadius);
        f("_catchResetTime", _catchResetTime);
        f("_awarenessResetTime", _awarenessResetTime);
        f("Debugging", Debugging);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Init", &HideAndSeekNpcController::Init);
        m("Reset", &HideAndSeekNpcController::Reset);
    }

private:
    bool InChaseOrCatch() const;
    bool Aware() const;
    bool PlayerInReach() const;
    void BuildStates();
    void AddTransitions();
    /// Leaves the current state of the old machine, so nothing of it keeps listening.
    void ExitCurrentState();

    engine::Ref<game::Character> _character;
    engine::Ref<PathingController> _pathingController;
    engine::Ref<game::Player> _player;
    engine::Ref<AwarenessController> _awareness;
    float _catchRadius = 2.0f;
    float _catchResetTime = 1.0f;
    float _awarenessResetTime = 5.0f;
    double _awarenessTimer = 0.0;
    bool _alerted = false;

    std::unique_ptr<qvtools::statemachine::StateMachine> _stateMachine;
    std::unique_ptr<hide_and_seek::PatrolState> _patrolState;
    std::unique_ptr<hide_and_seek::LookAtWaypointTargetState> _lookState;
    std::unique_ptr<hide_and_seek::InvestigateState> _investigateState;
    std::unique_ptr<hide_and_seek::ChaseState> _chaseState;
    std::unique_ptr<hide_and_seek::CatchState> _catchState;
    engine::Subscription _caughtSubscription;
    engine::Subscription _alertedSubscription;
    engine::Subscription _stateChanged;
};

}  // namespace game
