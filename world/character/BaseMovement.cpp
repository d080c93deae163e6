/*
 * Moves a character by giving a NavMeshAgent destinations and passing the velocity it wants to a
 * CharacterDriver. Stick input arrives through ProcessStart, ProcessMove and ProcessEnd, while
 * Update drives the body each frame. A scripted walk runs as a routine and sets _transition, which
 * makes the stick handlers return early until the walk ends. Transitioning is raised false when a
 * walk begins and true again only by FinishTransition or by enabling the component, so a walk
 * started without finishWhenDone needs a later FinishTransition call.
 */
#include "world/character/BaseMovement.h"

#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/animation/CharacterDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/util/VectorMath.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_COMPONENT(BaseMovement);

namespace {

constexpr const char* kBlock = "Block";
constexpr float kTurnSeconds = 0.1f;

/// Degrees between two directions, 0..180.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 na = engine::SafeNormalize(a), nb = engine::SafeNormalize(b);
    // A direction without length has no angle, so it counts as no turn at all.
    if (na == glm::vec3(0.0f) || nb == glm::vec3(0.0f)) return 0.0f;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(na, nb), -1.0f, 1.0f)));
}

}  // namespace

void BaseMovement::Awake() {
    JoystickMovement::Awake();
    _driver = gameObject()->GetComponent<engine::CharacterDriver>();
    // The driver turns the body; the agent only carries it.
    if (engine::NavMeshAgent* agent = Agent()) agent->SetUpdateRotation(false);
}

void BaseMovement::OnEnable() {
    Transitioning.Raise(true);
    JoystickMovement::OnEnable();
}

void BaseMovement::OnDisable() {
    Transitioning.Raise(false);
    JoystickMovement::OnDisable();
}

void BaseMovement::Update() {
    if (IsPaused()) return;
    ManageEnergy();
    UpdateMoveStats();
    // A walk has begun but its agent is still held, so the body waits. Energy and move stats are
    // updated above this line and keep running meanwhile.
    if (_transition && Agent() && Agent()->isStopped()) return;
    if (engine::Transform* block = _blockTarget.Get()) RotateTowardsTarget(block->position());
    DriveCharacter();
}

void BaseMovement::DriveCharacter() {
    engine::CharacterDriver* driver = _driver.Get();
    engine::NavMeshAgent* agent = Agent();
    // Sent even when the desired velocity is zero, so the driver also hears about standing still.
    if (driver && agent) driver->Move(agent->desiredVelocity(), false, false, true);
}

void BaseMovement::ProcessStart() {
    // AgentActive() is tested here because the next line uses Agent() without a null check.
    if (_transition || Stunned() || IsPaused() || !AgentActive()) return;
    if (Agent()->isStopped()) Agent()->SetIsStopped(false);
}

void BaseMovement::ProcessMove(const glm::vec3& targetPosition) {
    if (_transition || Stunned() || IsPaused()) return;
    // The argument is used as a direction, not a place: at (2, 0, 1) an input of (0, 0, 5) gives
    // the target (2, 0, 2).
    UpdateMovement(transform()->position() + engine::SafeNormalize(targetPosition));
}

void BaseMovement::UpdateMovement(glm::vec3 target) {
    if (_transition || MoveDelay() || !AgentActive()) return;
    glm::vec3 position = transform()->position();
    glm::vec3 facing = transform()->forward();
    float angle = AngleBetween(target - position, facing);
    bool tooSharp = angle > _maxTurnRate;
    if (tooSharp) target = position + engine::ClampMagnitude(target - position, _maxTurnRate);
    // A negative dot product means the target lies behind the body. Facing +Z with the stick at -Z
    // gives -1, so this frame is slowed. At the default limit of 360 this test alone decides, as
    // the angle never exceeds 180.
    if (glm::dot(facing, target - position) < 0.0f || tooSharp) SlowThisFrame(kTurnBackSlowdown);
    if (Agent()->isOnNavMesh()) Agent()->SetDestination(target);
}

void BaseMovement::ProcessEnd() {
    // Letting go of the stick during a scripted walk must not stop the agent that the walk is
    // using.
    if (_transition || Stunned() || IsPaused()) return;
    StopAgent();
}

void BaseMovement::UseSecondaryMovement(bool useSecondary) {
    MovementConfig* config = GetMovementConfig();
    // An energy-burning secondary style runs until the energy is spent.
    if (config && config->UseEnergy() && UsingSecondaryMovement()) return;
    if (Cooldown()) return;
    const bool wasSecondary = UsingSecondaryMovement();
    JoystickMovement::UseSecondaryMovement(useSecondary);
    // The style is asked for again after the base call, so the event is raised only on a real
    // change from base to secondary, not on a repeated or declined request.
    if (useSecondary && !wasSecondary && UsingSecondaryMovement()) SecondaryMovementStarted.Invoke();
}

void BaseMovement::SetBlockTarget(engine::Transform* target) {
    _blockTarget = target;
    if (engine::Animator* animator = GetAnimator()) animator->SetBool(kBlock, target != nullptr);
}

void BaseMovement::MoveTransition(engine::Transform* target, bool finishWhenDone) {
    if (!target) return;
    // The old routine reads _walk on every pass, so it has to stop before emplace replaces that
    // object.
    if (_walkRoutine.IsRunning()) StopRoutine(_walkRoutine);
    _walk.emplace(target, finishWhenDone);
    _walkRoutine = StartRoutine(Walk());
}

engine::Routine BaseMovement::Walk() {
    _transition = true;
    Transitioning.Raise(false);
    // The agent is released only after this wait, and until then Update's stopped check can hold
    // the body.
    co_await engine::Wait::EndOfFrame();
    if (AgentActive()) {
        Agent()->SetIsStopped(false);
        if (Agent()->isOnNavMesh()) Agent()->SetDestination(_walk->Destination());
    }
    // The loop runs even if no destination could be set, so its end rests on IsFinished, which is
    // given the position, and on the time passed to Advance.
    while (!_walk->IsFinished(transform()->position())) {
        DriveCharacter();
        _walk->Advance(engine::Time::deltaTime);
        co_await engine::Wait::Frame();
    }
    EndWalk(*_walk);
}

void BaseMovement::EndWalk(const game::MoveTransition& walk) {
    _transition = false;
    if (AgentActive()) Agent()->SetIsStopped(true);
    if (engine::Animator* animator = GetAnimator()) {
        // Clears the walk's last values so the animator does not go on playing movement on a
        // standing body.
        animator->SetFloat("Forward", 0.0f);
        animator->SetFloat("Turn", 0.0f);
    }
    engine::Transform* body = transform();
    engine::Transform* target = walk.Target();
    if (target) {
        glm::quat to = target->rotation();
        glm::quat from = body->localRotation();
        // The tween runs on after this method returns, so it holds a Ref and does nothing once the
        // body is gone.
        engine::Ref<engine::Transform> ref(body);
        engine::Tweening::Value(0.0f, 1.0f, kTurnSeconds, [ref, from, to](float p) {
            if (engine::Transform* t = ref.Get()) t->SetLocalRotation(glm::slerp(from, to, p));
        })->SetTarget(body);
    }
    if (walk.FinishWhenDone()) FinishTransition();
}

void BaseMovement::FinishTransition() {
    // Called from elsewhere in mid-walk, this ends the routine before EndWalk, so the final turn
    // is skipped. Without a walk it still raises Transitioning(true).
    if (_walkRoutine.IsRunning()) StopRoutine(_walkRoutine);
    _transition = false;
    Transitioning.Raise(true);
}

}  // namespace game
