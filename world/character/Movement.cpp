#include "world/character/Movement.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_COMPONENT(Movement);

namespace {
constexpr const char* kForward = "Forward";
constexpr const char* kTurn = "Turn";
constexpr const char* kStunned = "Stunned";
}  // namespace

void Movement::Awake() {
    _agent = gameObject()->GetComponent<engine::NavMeshAgent>();
    _animator = gameObject()->GetComponent<engine::Animator>();
}

bool Movement::AgentActive() const {
    engine::NavMeshAgent* agent = _agent.Get();
    return agent && agent->isActiveAndEnabled();
}

void Movement::StopAgent() {
    if (!gameObject()->activeInHierarchy()) return;
    if (AgentActive()) {
        engine::NavMeshAgent* agent = _agent.Get();
        agent->SetIsStopped(true);
        if (agent->isOnNavMesh()) agent->SetDestination(transform()->position());
        agent->ResetPath();
        agent->SetVelocity(glm::vec3(0.0f));
    }
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetFloat(kForward, 0.0f);
        animator->SetFloat(kTurn, 0.0f);
    }
}

void Movement::FinishTransition() {
    if (!AgentActive()) return;
    if (_agent->isOnNavMesh()) _agent->SetDestination(transform()->position());
}

void Movement::Teleport(const glm::vec3& position, const glm::quat& rotation) {
    StopAgent();
    engine::NavMeshAgent* agent = _agent.Get();
    if (agent) agent->SetEnabled(false);
    transform()->SetPositionAndRotation(position, rotation);
    if (agent) agent->SetEnabled(true);
}

void Movement::Teleport(engine::Transform* target) {
    if (!target) return;
    Teleport(target->position(), target->rotation());
    _stunned = false;
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kStunned, false);
    FinishTransition();
}

void Movement::MoveTransition(engine::Transform* target, bool) {
    if (!target) return;
    transform()->SetPositionAndRotation(target->position(), target->rotation());
}

}  // namespace game
