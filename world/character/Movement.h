#pragma once

#include "core/effects/VFXSpawn.h"
#include "core/utils/InitialTransform.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/routines/Routine.h"
#include "world/character/ModifiedStat.h"
#include "world/character/MovementConfig.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace game {

/// Moves a person over the nav-mesh through the agent on its own object and feeds the
/// animator there: the bound config's styles, speed modifiers by source, the stun, the pause,
/// teleports with their poof, the move delay, the energy of the secondary style and the
/// footsteps of the current style.
///
/// Two holds pause it, each set and released apart: the game's pause (GameManager.OnPaused)
/// and its owner's (Pause and Unpause: a minigame holding the player during a timing meter).
/// It moves again only once neither holds it, so the game's resume cannot free a player its
/// minigame still holds.
class Movement : public engine::Component {
public:
    static constexpr float kEnergyDrainPerSecond = 30.0f;

    /// Raised when a stun starts.
    engine::Event<> OnStunned;

    // Config
    /// Stores the config and applies it.
    void BindConfig(MovementConfig* config);
    /// Applies the stored config again.
    void BindConfig();
    /// Binds the config the mover started with.
    void ResetConfig();
    MovementConfig* GetMovementConfig() const { return _movementConfig.Get(); }
    MovementConfig* BaseConfig() const { return _baseConfig.Get(); }
    MovementType* CurrentMovement() const { return _currentMovement.Get(); }
    bool UsingSecondaryMovement() const;

    // Speed modifiers
    void AddModifier(const engine::Object* source, const Modifier& modifier);
    void RemoveModifier(const engine::Object* source);
    /// The same by the source's handle: a source already destroyed.
    void RemoveModifier(engine::ObjectHandle source);
    /// Forgets every modifier without refreshing the agent (the next frame does).
    void ResetSpeedModifier();
    const ModifiedStat& SpeedModifier() const { return _speedModifier; }

    // Operations
    virtual void UpdateMoveStats();
    virtual void Stun(float duration);
    virtual void StopAgent();
    /// Sets the agent's destination to the target's position, nothing else.
    virtual void MoveTo(engine::Transform* target);
    virtual void MoveTo(const glm::vec3& destination, bool secondaryMovement);
    virtual void FinishTransition();
    virtual void RotateTowardsTarget(const glm::vec3& lookTargetPosition);
    virtual void UseSecondaryMovement(bool useSecondary);
    /// The owner's hold.
    virtual void Pause(bool paused);
    void Pause() { Pause(true); }
    void Unpause() { Pause(false); }
    /// A per-step hook that minigame movers fill and their owners call.
    virtual void Tick() {}

    /// Puffs the spawn effect where the mover stood and restarts the poof object where it lands.
    void Teleport(const glm::vec3& position, const glm::quat& rotation);
    /// Teleports onto the target's pose, ends a stun's hold on the player and finishes any walk.
    void Teleport(engine::Transform* target);
    /// Back to the pose the mover had when created, the base style and no modifiers.
    void Reset();
    /// Places the object on the target's pose at once.
    virtual void MoveTransition(engine::Transform* target, bool finished);
    void SetMoveDelay(float duration) { _delayTimer = duration; }
    void ManageEnergy();

    // State
    engine::NavMeshAgent* Agent() const { return _agent.Get(); }
    engine::Animator* GetAnimator() const { return _animator.Get(); }
    bool IsMoving() const;
    bool Stunned() const { return _stunned; }
    /// Either hold is on.
    bool IsPaused() const { return _ownerPause || _gamePause; }
    bool MoveDelay() const { return _moveDelay; }
    bool Cooldown() const { return _cooldown; }
    float Energy() const { return _energy; }
    /// Clamped to 0..MaxEnergy.
    void SetEnergy(float energy);
    float MaxEnergy() const { return _maxEnergy; }
    float RechargeRate() const { return _rechargeRate; }
    bool StopOnStun() const { return _stopOnStun; }
    /// Radians a second the mover turns by.
    float RotateSpeed() const { return _rotateSpeed; }
    bool UseAgent() const { return _useAgent; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_movementConfig", _movementConfig);
        f("_speedModifier", _speedModifier);
        f("_rotateSpeed", _rotateSpeed);
        f("StopOnStun", _stopOnStun);
        f("UseAgent", _useAgent);
        f("_slowVfx", _slowVfx);
        f("_stunVfx", _stunVfx);
        f("PoofEffect", _poofEffect);
        f("PoofEffectSpawn", _poofEffectSpawn);
        f("_useMoveSFX", _useMoveSFX);
        f("MaxEnergy", _maxEnergy);
        f("RechargeRate", _rechargeRate);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Stun", &Movement::Stun);
        m("StopAgent", &Movement::StopAgent);
        m("Pause", static_cast<void (Movement::*)()>(&Movement::Pause));
        m("Unpause", &Movement::Unpause);
        m("ResetConfig", &Movement::ResetConfig);
        m("Reset", &Movement::Reset);
        m("SetMoveDelay", &Movement::SetMoveDelay);
    }

protected:
    /// Whether the agent exists and is enabled on an active object.
    bool AgentActive() const;
    void SetCurrentMovement(MovementType* style);
    /// Multiplies this frame's agent speed (the stick's turn-back slow-down); the next
    /// stats update that runs in a later frame lifts it.
    void SlowThisFrame(float factor);

private:
    engine::Routine StunRoutine(float duration);
    void GamePause(bool paused);
    /// Stops the agent and the animator while a hold is on; resumes them once none is.
    void ApplyPause();
    void ApplyAgentSpeed();
    void PlayFootsteps();
    static void SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active);

    engine::AssetRef<MovementConfig> _movementConfig;
    ModifiedStat _speedModifier;
    float _rotateSpeed = 5.0f;
    bool _stunned = false;
    bool _stopOnStun = true;
    bool _useAgent = true;
    engine::Ref<engine::GameObject> _slowVfx;
    engine::Ref<engine::GameObject> _stunVfx;
    engine::Ref<engine::GameObject> _poofEffect;
    engine::Ref<VFXSpawn> _poofEffectSpawn;
    bool _useMoveSFX = false;
    float _maxEnergy = 0.0f;
    float _rechargeRate = 0.0f;

    float _energy = 0.0f;
    bool _cooldown = false;
    engine::Ref<MovementType> _currentMovement;
    bool _moveDelay = false;
    float _delayTimer = 0.0f;
    engine::Ref<MovementConfig> _baseConfig;
    engine::Ref<engine::AnimatorController> _baseAnimatorController;
    std::optional<InitialTransform> _initialTransform;
    glm::vec3 _lastPosition{0.0f};
    float _currentMoveSFXDistance = 0.0f;
    engine::Routine _stunRoutine;
    bool _ownerPause = false;
    bool _gamePause = false;
    int64_t _slowFrame = -1;
    float _slowFactor = 1.0f;
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::Animator> _animator;
    engine::Subscription _pausedSubscription;
};

}  // namespace game
