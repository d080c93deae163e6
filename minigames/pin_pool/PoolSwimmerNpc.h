#pragma once

#include "core/statemachine/IState.h"
#include "core/statemachine/StateMachine.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"
#include "progression/customization/CharacterDefinition.h"
#include "world/character/Character.h"
#include "world/character/MovementConfig.h"
#include "world/interaction/IScare.h"
#include "world/npc/paths/PathingController.h"
#include "world/npc/states/LookAtWaypointTargetState.h"
#include "world/npc/states/MoveToState.h"
#include "world/npc/states/MoveToWaypointState.h"
#include "world/openables/IReset.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game {

/// A swimmer of the pool: it swims its path, and when a shout scares it, it pauses, flees
/// away from the shouter to a point of the water, rests there facing where it fled from and
/// swims on. Reaching a pool exit while still scared, it climbs out and says so (OnExit);
/// the run then puts it back in the water elsewhere.
class PoolSwimmerNpc : public engine::Component, public IReset, public IScare {
public:
    static constexpr float kExitReach = 0.2f;
    static constexpr float kArrivedDistance = 0.1f;
    static constexpr const char* kSwimmableArea = "Swimmable";

    /// The flight from a shout: a pause, a swim away, a rest at the spot.
    class FleeFromState : public qvtools::statemachine::IState {
    public:
        FleeFromState(PoolSwimmerNpc& poolNpc, game::Character* character);
        ~FleeFromState() override;

        void OnEnter() override;
        void Tick() override;
        void OnExit() override {}
        std::string ToString() const override { return "FleeFromState"; }

        bool Done() const { return _timer <= 0.0f; }
        void SetScarer(engine::Transform* scarer) { _scarer = scarer; }
        /// Stops the pause routine, so nothing it holds outlives this state.
        void StopRoutine();
        bool IsStunned() const { return _isStunned; }
        float Timer() const { return _timer; }
        const glm::vec3& Destination() const { return _destination; }
        const glm::vec3& StartPosition() const { return _startPosition; }

    private:
        glm::vec3 GetDestination() const;
        engine::Routine PauseThenFlee();

        PoolSwimmerNpc& _poolNpc;
        engine::Ref<game::Character> _character;
        engine::Ref<engine::Transform> _scarer;
        glm::vec3 _direction{0.0f};
        glm::vec3 _destination{0.0f};
        float _timer = 0.0f;
        glm::vec3 _startPosition{0.0f};
        bool _isStunned = false;
        engine::Routine _routine;
    };

    /// Raised with the swimmer once it has climbed out.
    engine::Event<PoolSwimmerNpc*> OnExit;

    PathingController* Path = nullptr;
    bool Scared = false;
    bool Exiting = false;

    /// Puts it in the water at the spawn (or the path's current point), dressed anew, with a
    /// fresh machine swimming the path.
    void Init(PathingController* path, engine::Transform* spawn);
    void Tick();
    void Scare(engine::Transform* scarer) override;
    /// Climbs out at the spot when still scared, scoring the climb.
    void Exit(engine::Transform* exitTransform);
    void Reset() override;

    game::Character* Character() const { return _character.Get(); }
    qvtools::statemachine::StateMachine* StateMachine() const { return _stateMachine.get(); }
    qvtools::statemachine::IState* CurrentState() const;
    FleeFromState* Flee() const { return _fleeState.get(); }
    MoveToState* ExitState() const { return _exitState.get(); }
    MovementConfig* SwimConfig() const { return _swimConfig.Get(); }
    MovementConfig* RunConfig() const { return _runConfig.Get(); }
    const std::vector<engine::AssetRef<CharacterDefinition>>& Outfits() const { return _outfits; }
    float ScareTime() const { return _scareTime; }
    float FleeDistance() const { return _fleeDistance; }
    float FleeFinishTime() const { return _fleeFinishTime; }

    void Awake() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_swimConfig", _swimConfig);
        f("_runConfig", _runConfig);
        f("_outfits", _outfits);
        f("_scareTime", _scareTime);
        f("_fleeDistance", _fleeDistance);
        f("_fleeFinishTime", _fleeFinishTime);
    }

private:
    void Dress();
    void Place(PathingController* path, engine::Transform* spawn);
    void BuildStateMachine(PathingController* path);
    void ReleaseStates();

    engine::AssetRef<MovementConfig> _swimConfig;
    engine::AssetRef<MovementConfig> _runConfig;
    std::vector<engine::AssetRef<CharacterDefinition>> _outfits;
    float _scareTime = 0.5f;
    float _fleeDistance = 6.0f;
    float _fleeFinishTime = 4.0f;

    engine::Ref<game::Character> _character;
    std::unique_ptr<qvtools::statemachine::StateMachine> _stateMachine;
    std::unique_ptr<MoveToWaypointState> _swimState;
    std::unique_ptr<LookAtWaypointTargetState> _lookAtState;
    std::unique_ptr<FleeFromState> _fleeState;
    std::unique_ptr<MoveToState> _exitState;
};

}  // namespace game
