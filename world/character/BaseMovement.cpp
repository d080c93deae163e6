#include "world/character/BaseMovement.h"

#include "engine/Time.h"
#include "engine/animation/CharacterDriver.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/TypeRegistry.h"
#include "engine/tween/Tweening.h"

#include <glm/glm.hpp>

namespace game {

ENGINE_COMPONENT(BaseMovement);

namespace {
constexpr float kArrivedDistance = 0.25f;
constexpr float kTurnSeconds = 0.1f;
// The walk's clock runs three times as fast as the frame's: it lasts at least a second.
constexpr float kWalkClockRate = 3.0f;
constexpr float kWalkMinimum = 3.0f;
}  // namespace

void BaseMovement::MoveTransition(engine::Transform* target, bool finishWhenDone) {
    if (!target) return;
    if (_walk.IsRunning()) StopRoutine(_walk);
    _walk = StartRoutine(Walk(target, finishWhenDone));
}

engine::Routine BaseMovement::Walk(engine::Ref<engine::Transform> target, bool finishWhenDone) {
    float timer = 0.0f;
    _transition = true;
    co_await engine::Wait::EndOfFrame();
    if (!target) co_return;
    engine::NavMeshAgent* agent = Agent();
    const glm::vec3 destination = target->position();
    if (agent && agent->isActiveAndEnabled()) {
        agent->SetIsStopped(false);
        agent->SetDestination(destination);
    }
    while (!(timer >= kWalkMinimum && glm::distance(transform()->position(), destination) < kArrivedDistance)) {
        agent = Agent();
        engine::CharacterDriver* driver = gameObject()->GetComponent<engine::CharacterDriver>();
        if (driver && agent) driver->Move(agent->desiredVelocity());
        timer += kWalkClockRate * engine::Time::deltaTime;
        co_await engine::Wait::Frame();
    }
    _transition = false;
    StopAgent();
    if (target) engine::Tweening::Rotate(transform(), target->eulerAngles(), kTurnSeconds);
    if (finishWhenDone) FinishTransition();
}

void BaseMovement::FinishTransition() {
    if (_walk.IsRunning()) StopRoutine(_walk);
    _transition = false;
    Movement::FinishTransition();
}

}  // namespace game
