/*
 * Moves the runner along its own facing each frame while Go is set, so steering is purely a matter
 * of turning it. While the stick is held, _processing is set and ProcessMove does the turning;
 * otherwise Tick turns it back toward world forward. A stun halts both the turning and the
 * running.
 */
#include "flow/kits/runner/RunnerMovement.h"

#include "engine/Time.h"
#include "engine/animation/CharacterDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/serialization/Register.h"
#include "engine/util/VectorMath.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(RunnerMovement);

namespace {

constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};

}  // namespace

void RunnerMovement::Awake() {
    JoystickMovement::Awake();
    _thirdPersonCharacter = gameObject()->GetComponent<engine::CharacterDriver>();
}

// Gives the driver a forward move once at the start, whether or not Go is set.
void RunnerMovement::Start() { DriveForward(); }

void RunnerMovement::Update() {
    JoystickMovement::Update();
    if (Go) Tick();
}

void RunnerMovement::DriveForward() {
    if (engine::CharacterDriver* driver = _thirdPersonCharacter.Get()) driver->Move(transform()->forward(), false, false);
}

void RunnerMovement::Tick() {
    // Stands before the stun check, so energy is managed during a stun too.
    ManageEnergy();
    if (Stunned()) return;
    engine::Transform* t = transform();
    if (!_processing) RotateTowardsTarget(t->position() + kWorldForward * TurnModifier);
    // Scaled by frame time: at speed 6 a frame of 0.02 seconds moves the runner 0.12 units.
    if (engine::NavMeshAgent* agent = Agent()) agent->Move(t->forward() * (agent->speed() * engine::Time::deltaTime));
    DriveForward();
    UpdateMoveStats();
}

void RunnerMovement::ProcessMove(const glm::vec3& direction) {
    if (Stunned()) return;
    // The stick adds at most one unit to the point ahead. With the defaults, a runner at x 4.5
    // steering fully right gets x 5.5, beyond the limit of 5, so it aims at x 5 and 2.5 ahead
    // instead of 1.5. The clamp orders the limits itself because std::clamp needs the lower one
    // first.
    glm::vec3 point = transform()->position() + engine::SafeNormalize(direction) + kWorldForward * TurnModifier;
    if (point.x >= Bounds.x && point.x <= Bounds.y) {
        RotateTowardsTarget(point);
        return;
    }
    // Past a lane edge the runner steers along the edge, a step further ahead.
    RotateTowardsTarget({std::clamp(point.x, std::min(Bounds.x, Bounds.y), std::max(Bounds.x, Bounds.y)), point.y, point.z + 1.0f});
}

void RunnerMovement::StopAgent() {
    if (AgentActive()) {
        engine::NavMeshAgent* agent = Agent();
        if (!agent->isStopped()) agent->SetIsStopped(true);
        agent->ResetPath();
        agent->SetVelocity(glm::vec3(0.0f));
    }
    // Runs even when the agent is inactive, so the running animation values are cleared either
    // way.
    if (engine::Animator* animator = GetAnimator()) {
        animator->SetFloat("Forward", 0.0f);
        animator->SetFloat("Turn", 0.0f);
    }
}

void RunnerMovement::Stun(float duration) {
    // Listeners hear of the crash before the base class applies the stun.
    Crash.Raise();
    JoystickMovement::Stun(duration);
}

}  // namespace game
