#pragma once

#include "core/audio/SFXDefinition.h"
#include "core/statemachine/StateMachine.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "minigames/mower/MoleObstacle.h"
#include "minigames/paint_mask/RaycastPainter.h"
#include "world/character/BaseMovement.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace game {

/// A mole of the mower run: it jumps out of the ground, runs at the mower, stops near it and
/// pees a growing puddle into the lawn, then flees to the nearest hole and goes back into the
/// pool. Once the mower comes within its flee range it drops everything and flees; scared
/// before it has peed it scores and raises Scared, fleeing after it costs points. The run
/// manager starts it with Init and ticks it every gameplay frame.
class Mole : public engine::Component {
public:
    class SpawnState;
    class MoveState;
    class ActionState;
    class FleeState;
    class ExitState;

    static constexpr float kTargetSpread = 5.0f;
    static constexpr float kArrivalDistance = 0.2f;

    /// Every mole scared before it peed.
    static inline engine::Event<> Scared;
    /// This mole went down its hole: it is free for the pool again.
    engine::Event<Mole*> Despawned;

    // Life of one mole.
    bool Peeing = false;
    bool Peed = false;
    bool Fleeing = false;
    /// Where it walks before it pees.
    glm::vec3 Target{0.0f};

    engine::GameObject* TargetEffect() const { return _targetEffect.Get(); }
    engine::GameObject* AlertEffect() const { return _alertEffect.Get(); }
    game::BaseMovement* BaseMovement() const { return _baseMovement.Get(); }
    MoleObstacle* Trap() const { return _trap.Get(); }
    RaycastPainter* Painter() const { return _painter.Get(); }
    engine::Transform* Player() const { return _player.Get(); }
    engine::Transform* ScoreTarget() const { return _scoreTarget.Get(); }
    float FleeRange() const { return _fleeRange; }
    float ActionDuration() const { return _actionDuration; }
    float TargetPaintRadius() const { return _targetPaintRadius; }
    bool Initialized() const { return _initialized; }
    qvtools::statemachine::StateMachine* StateMachine() const { return _stateMachine.get(); }
    SpawnState* Spawning() const { return _spawnState.get(); }
    MoveState* Moving() const { return _moveState.get(); }
    ActionState* Acting() const { return _actionState.get(); }
    FleeState* Running() const { return _fleeState.get(); }
    ExitState* Exiting() const { return _exitState.get(); }

    /// Starts a new life: shown, its mover reset, its spot near the mower drawn.
    void Init(engine::Transform* target, const std::vector<engine::Ref<engine::Transform>>& spawns,
              engine::Transform* playerTransform);
    /// One frame of its machine, once it has one.
    void Tick();
    /// Ends the life at once: mover reset, no more ticks, hidden.
    void Reset();
    /// Starts the puddle.
    void Action();
    /// The mower within flee range: the puddle stops where it is and the mole flees.
    bool CheckForPlayer();
    void OnFlee();
    void OnExited();
    /// Points the painter at the lawn.
    void SetTarget(Paintable* paintable);

    /// The nearest point of the nav-mesh, or the point itself where there is none.
    static glm::vec3 OnMesh(const glm::vec3& point);

    Mole();
    ~Mole() override;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_trap", _trap);
        f("_painter", _painter);
        f("_actionDuration", _actionDuration);
        f("_targetPaintRadius", _targetPaintRadius);
        f("_fleeRange", _fleeRange);
        f("_spawnSFX", _spawnSFX);
        f("_fleeStartSFX", _fleeStartSFX);
        f("_peeSFX", _peeSFX);
        f("_exitSFX", _exitSFX);
        f("TargetEffect", _targetEffect);
        f("AlertEffect", _alertEffect);
        f("_scoreTarget", _scoreTarget);
    }

private:
    friend class SpawnState;
    friend class MoveState;
    friend class ActionState;
    friend class FleeState;
    friend class ExitState;

    engine::Routine RunAction();
    void StopAction();
    void BuildStates(const std::vector<engine::Ref<engine::Transform>>& spawns);
    void AddTransitions();
    /// A point drawn evenly within the spread of the mower, at its height, on the mesh.
    glm::vec3 DrawTargetNearPlayer() const;
    /// Puts an effect back under the mole, hidden.
    void StowEffect(engine::GameObject* effect);
    /// Jumps the mole up to the landing point, then calls done.
    void Jump(const glm::vec3& landing, float height, float seconds, std::function<void()> done);
    /// Stops a jump under way without its ending: its state is going.
    void KillJump();
    static void Play(const engine::AssetRef<SFXDefinition>& sound);

    engine::Ref<MoleObstacle> _trap;
    engine::Ref<RaycastPainter> _painter;
    float _actionDuration = 1.0f;
    float _targetPaintRadius = 1.0f;
    float _fleeRange = 3.0f;
    engine::AssetRef<SFXDefinition> _spawnSFX;
    engine::AssetRef<SFXDefinition> _fleeStartSFX;
    engine::AssetRef<SFXDefinition> _peeSFX;
    engine::AssetRef<SFXDefinition> _exitSFX;
    engine::Ref<engine::GameObject> _targetEffect;
    engine::Ref<engine::GameObject> _alertEffect;
    engine::Ref<game::BaseMovement> _baseMovement;
    engine::Ref<engine::Transform> _player;
    engine::Ref<engine::Transform> _scoreTarget;
    bool _initialized = false;
    bool _resetting = false;
    std::unique_ptr<qvtools::statemachine::StateMachine> _stateMachine;
    engine::Routine _actionRoutine;
    engine::TweenPtr _jump;

    std::unique_ptr<SpawnState> _spawnState;
    std::unique_ptr<MoveState> _moveState;
    std::unique_ptr<ActionState> _actionState;
    std::unique_ptr<FleeState> _fleeState;
    std::unique_ptr<ExitState> _exitState;
    engine::Subscription _fleeSubscription;
    engine::Subscription _exitedSubscription;
};

}  // namespace game
