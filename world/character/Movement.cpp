/*
 * Drives a nav-mesh agent and an animator from the current movement style. Update runs
 * UpdateMoveStats, which pushes the style's values, the modified speed, the move delay and the
 * footsteps; most setters call it too, so that a change shows at once. Both pause holds meet in
 * ApplyPause, and while either is on UpdateMoveStats does nothing. Awake must run first, since it
 * caches the components and remembers the config, controller and pose that ResetConfig and Reset
 * go back to.
 */
#include "world/character/Movement.h"

#include "core/audio/AudioManager.h"
#include "core/effects/VFXSpawn.h"
#include "core/game/GameManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/serialization/Register.h"
#include "engine/util/VectorMath.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_COMPONENT(Movement);

namespace {

constexpr const char* kForward = "Forward";
constexpr const char* kTurn = "Turn";
constexpr const char* kStunned = "Stunned";
constexpr const char* kStun = "Stun";
constexpr const char* kSecondaryMovement = "SecondaryMovement";
constexpr float kMovingSpeed = 0.1f;

}  // namespace

void Movement::Awake() {
    _initialTransform.emplace(transform());
    _lastPosition = transform()->position();
    _agent = gameObject()->GetComponent<engine::NavMeshAgent>();
    _animator = gameObject()->GetComponent<engine::Animator>();
    _baseConfig = _movementConfig.Get();
    // Taken before BindConfig can install an override, so that a config without one can bring this
    // controller back.
    if (_animator) _baseAnimatorController = _animator->controller();
    // The component's own bound sets the starting energy, before the config replaces it.
    SetEnergy(_maxEnergy);
    if (!_movementConfig) engine::Log::Error("Movement on '{}' has no movement config", gameObject()->Path());
    BindConfig();
}

void Movement::OnEnable() {
    _pausedSubscription = GameManager::OnPaused.Subscribe(this, [this](bool paused) { GamePause(paused); });
    // Switched off during a game pause, it missed the resume.
    GameManager* game = GameManager::Instance.Get();
    // The flag can be stale after a spell of being disabled, so the manager's present state
    // decides. Only the game's hold is lifted; the owner's stays.
    if (_gamePause && !(game && game->Paused())) GamePause(false);
}

void Movement::OnDisable() { _pausedSubscription.Reset(); }

void Movement::Update() { UpdateMoveStats(); }

void Movement::BindConfig(MovementConfig* config) {
    _movementConfig = config;
    BindConfig();
}

void Movement::BindConfig() {
    MovementConfig* config = _movementConfig.Get();
    if (!config) return;
    // The stored config is already the new one here, so the secondary style of a previous config
    // does not count. A switch therefore starts in the base style unless both configs share that
    // secondary style.
    _currentMovement = UsingSecondaryMovement() ? config->SecondaryMovement() : config->BaseMovement();
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetOverrideController(config->OverrideAnimator());
        engine::AnimatorController* base = _baseAnimatorController.Get();
        if (!config->OverrideAnimator() && animator->controller() != base) animator->SetController(base);
    }
    _maxEnergy = config->MaxEnergy();
    _rechargeRate = config->RechargeRate();
    UpdateMoveStats();
}

void Movement::ResetConfig() { BindConfig(_baseConfig.Get()); }

bool Movement::UsingSecondaryMovement() const {
    MovementConfig* config = _movementConfig.Get();
    MovementType* current = _currentMovement.Get();
    return config && current && current == config->SecondaryMovement();
}

void Movement::SetCurrentMovement(MovementType* style) { _currentMovement = style; }

void Movement::AddModifier(const engine::Object* source, const Modifier& modifier) {
    // A source that already has a modifier keeps its first value; to change it, remove it and add
    // it again.
    if (!_speedModifier.Add(source, modifier)) return;
    UpdateMoveStats();
}

void Movement::RemoveModifier(const engine::Object* source) {
    _speedModifier.Remove(source);
    UpdateMoveStats();
}

void Movement::RemoveModifier(engine::ObjectHandle source) {
    _speedModifier.Remove(source);
    UpdateMoveStats();
}

void Movement::ResetSpeedModifier() { _speedModifier.Reset(); }

void Movement::UpdateMoveStats() {
    // Going on while paused would overwrite the animator speed of 0 that ApplyPause set. It also
    // means the move delay does not run down during a pause.
    if (IsPaused()) return;
    if (MovementType* style = _currentMovement.Get()) {
        if (engine::NavMeshAgent* agent = _agent.Get()) {
            agent->SetAcceleration(style->Acceleration());
            agent->SetAngularSpeed(style->AngularSpeed());
        }
        ApplyAgentSpeed();
        if (engine::Animator* animator = _animator.Get()) {
            animator->SetSpeed(style->AnimationSpeed());
            animator->SetBool(kSecondaryMovement, UsingSecondaryMovement());
        }
    }
    if (_slowVfx) SetObjectActive(_slowVfx, _speedModifier.Value() < 1.0f);
    // The countdown stops a little below -1 instead of falling forever; any value at or below 0
    // means no delay.
    if (_delayTimer > -1.0f) _delayTimer -= engine::Time::deltaTime;
    _moveDelay = _delayTimer > 0.0f;
    PlayFootsteps();
    // Updated after PlayFootsteps, which measures the distance walked from the old value.
    _lastPosition = transform()->position();
}

void Movement::ApplyAgentSpeed() {
    engine::NavMeshAgent* agent = _agent.Get();
    MovementType* style = _currentMovement.Get();
    if (!agent || !style) return;
    // The slow-down counts only in the frame that stamped it, so nothing has to clear it. A style
    // speed of 4 with modifiers of -0.5 and a slow factor of 0.5 gives 4 * 0.5 * 0.5 = 1.
    float slow = _slowFrame == engine::Time::frameCount ? _slowFactor : 1.0f;
    agent->SetSpeed(style->Speed() * _speedModifier.Value() * slow);
}

void Movement::SlowThisFrame(float factor) {
    _slowFrame = engine::Time::frameCount;
    _slowFactor = factor;
    ApplyAgentSpeed();
}

void Movement::PlayFootsteps() {
    MovementType* style = _currentMovement.Get();
    if (!_useMoveSFX || !style || !style->MoveSFX()) return;
    _currentMoveSFXDistance += glm::distance(_lastPosition, transform()->position());
    const float spacing = style->MoveSFXDistance();
    if (spacing <= 0.0f || _currentMoveSFXDistance < spacing) return;
    // Subtracting the spacing keeps the overshoot: with a spacing of 2, a distance of 2.3 plays a
    // step and carries 0.3 over to the next.
    _currentMoveSFXDistance -= spacing;
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySoundFromSet(style->MoveSFX());
}

void Movement::Stun(float duration) {
    // A stun in progress is neither restarted nor lengthened by another call.
    if (_stunRoutine.IsRunning()) return;
    _stunRoutine = StartRoutine(StunRoutine(duration));
}

engine::Routine Movement::StunRoutine(float duration) {
    OnStunned.Raise();
    engine::NavMeshAgent* agent = _agent.Get();
    if (_useAgent && _stopOnStun && AgentActive()) agent->SetIsStopped(true);
    engine::Animator* animator = _animator.Get();
    // A duration of zero or less still raises the event, fires the trigger and shows the effect,
    // but never marks the mover as stunned.
    if (duration > 0.0f) {
        _stunned = true;
        if (animator) animator->SetBool(kStunned, true);
    }
    SetObjectActive(_stunVfx, true);
    if (animator) animator->SetTrigger(kStun);
    co_await engine::Wait::Seconds(duration);
    // The components are looked up again after the wait, because they may have gone in the
    // meantime.
    if (engine::Animator* a = _animator.Get()) a->SetBool(kStunned, false);
    _stunned = false;
    if (_useAgent && AgentActive() && _agent->isStopped()) _agent->SetIsStopped(false);
    SetObjectActive(_stunVfx, false);
}

void Movement::StopAgent() {
    if (!gameObject()->activeInHierarchy()) return;
    if (AgentActive()) {
        engine::NavMeshAgent* agent = _agent.Get();
        agent->SetIsStopped(true);
        // Aiming the agent at its own position, dropping the path and zeroing the velocity leave
        // it nothing to walk toward and no momentum.
        if (agent->isOnNavMesh()) agent->SetDestination(transform()->position());
        agent->ResetPath();
        agent->SetVelocity(glm::vec3(0.0f));
    }
    // The walk and turn values are cleared even without an active agent, so the body does not go
    // on walking on the spot.
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetFloat(kForward, 0.0f);
        animator->SetFloat(kTurn, 0.0f);
    }
}

void Movement::MoveTo(engine::Transform* target) {
    if (!target || !AgentActive() || !_agent->isOnNavMesh()) return;
    _agent->SetDestination(target->position());
}

void Movement::MoveTo(const glm::vec3& destination, bool secondaryMovement) {
    if (!AgentActive()) return;
    _agent->SetDestination(destination);
    UseSecondaryMovement(secondaryMovement);
    if (_agent->isStopped()) _agent->SetIsStopped(false);
}

// Ends a walk by making the present position the destination and returning to the base style. With
// no active agent the style is left alone too.
void Movement::FinishTransition() {
    if (!AgentActive()) return;
    if (_agent->isOnNavMesh()) _agent->SetDestination(transform()->position());
    UseSecondaryMovement(false);
}

void Movement::RotateTowardsTarget(const glm::vec3& lookTargetPosition) {
    engine::Transform* t = transform();
    // The turn is limited by frame time: at a rotate speed of 5, a frame of 0.02 s allows 0.1
    // radians.
    t->SetRotation(engine::TurnOnGround(t->rotation(), lookTargetPosition - t->position(), _rotateSpeed * engine::Time::deltaTime));
}

void Movement::UseSecondaryMovement(bool useSecondary) {
    MovementConfig* config = _movementConfig.Get();
    if (!config) return;
    _currentMovement = useSecondary ? config->SecondaryMovement() : config->BaseMovement();
    UpdateMoveStats();
}

void Movement::Pause(bool paused) {
    _ownerPause = paused;
    ApplyPause();
}

void Movement::GamePause(bool paused) {
    _gamePause = paused;
    ApplyPause();
}

void Movement::ApplyPause() {
    engine::NavMeshAgent* agent = _agent.Get();
    engine::Animator* animator = _animator.Get();
    // Releasing one hold while the other is still on lands here again and keeps everything
    // stopped.
    if (IsPaused()) {
        if (AgentActive()) agent->SetIsStopped(true);
        if (animator) animator->SetSpeed(0.0f);
        return;
    }
    if (AgentActive() && agent->isOnNavMesh() && agent->isStopped()) {
        agent->SetIsStopped(false);
        // A neutral speed for now; the next UpdateMoveStats puts the style's own animation speed
        // back.
        if (animator) animator->SetSpeed(1.0f);
    }
}

void Movement::Teleport(const glm::vec3& position, const glm::quat& rotation) {
    StopAgent();
    if (VFXSpawn* puff = _poofEffectSpawn.Get()) puff->SpawnVFX(transform()->position());
    engine::NavMeshAgent* agent = _agent.Get();
    // The agent is off while the transform jumps and comes back on at the new place, so it is not
    // active during the move.
    if (agent) agent->SetEnabled(false);
    transform()->SetPositionAndRotation(position, rotation);
    if (agent) agent->SetEnabled(true);
    // Without this the footsteps would count the jump as distance walked.
    _lastPosition = transform()->position();
    if (engine::GameObject* poof = _poofEffect.Get()) {
        // Switching the object off first makes the activation a real change even if it was still
        // on from an earlier teleport.
        poof->SetActive(false);
        poof->SetActive(true);
    }
}

void Movement::Teleport(engine::Transform* target) {
    if (!target) return;
    Teleport(target->position(), target->rotation());
    _stunned = false;
    // The animator's flag goes with it, or the body would stay in its stunned pose.
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kStunned, false);
    FinishTransition();
}

void Movement::Reset() {
    engine::NavMeshAgent* agent = _agent.Get();
    if (agent) agent->SetEnabled(false);
    if (_initialTransform) _initialTransform->ResetLocal();
    // Style and modifiers are only stored here; the agent gets the resulting speed at the next
    // UpdateMoveStats. Energy and a running stun are left as they are.
    if (MovementConfig* config = _movementConfig.Get()) _currentMovement = config->BaseMovement();
    _speedModifier.Reset();
    if (agent) agent->SetEnabled(true);
    _lastPosition = transform()->position();
}

void Movement::MoveTransition(engine::Transform* target, bool) {
    if (!target) return;
    transform()->SetPositionAndRotation(target->position(), target->rotation());
}

// The secondary style drains 30 energy a second, so 60 lasts two seconds. At zero the cooldown
// begins and the base style takes over, and recharging starts in the same call. The cooldown ends
// only when the energy is full again.
void Movement::ManageEnergy() {
    MovementConfig* config = _movementConfig.Get();
    if (!config || !config->UseEnergy()) return;
    float dt = engine::Time::deltaTime;
    if (UsingSecondaryMovement() && _energy > 0.0f) SetEnergy(_energy - kEnergyDrainPerSecond * dt);
    bool cooling = _cooldown;
    // The exact comparison works because SetEnergy clamps a recharge that overshoots to exactly
    // _maxEnergy.
    if (_cooldown && _energy == _maxEnergy) cooling = _cooldown = false;
    if (_energy <= 0.0f && !cooling) {
        _cooldown = true;
        _currentMovement = config->BaseMovement();
    }
    if (!UsingSecondaryMovement() && _energy < _maxEnergy) SetEnergy(_energy + _rechargeRate * dt);
}

// std::clamp needs an upper bound no lower than the lower one, so a negative maximum is treated as
// 0.
void Movement::SetEnergy(float energy) { _energy = std::clamp(energy, 0.0f, std::max(_maxEnergy, 0.0f)); }

bool Movement::IsMoving() const {
    engine::NavMeshAgent* agent = _agent.Get();
    // Measures the agent's velocity, so moving the transform directly does not count; the
    // threshold ignores tiny drift.
    return agent && glm::length(agent->velocity()) > kMovingSpeed;
}

bool Movement::AgentActive() const {
    engine::NavMeshAgent* agent = _agent.Get();
    return agent && agent->isActiveAndEnabled();
}

void Movement::SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active) {
    // UpdateMoveStats calls this repeatedly, so SetActive is kept for real changes of state.
    if (engine::GameObject* go = object.Get(); go && go->activeSelf() != active) go->SetActive(active);
}

}  // namespace game
