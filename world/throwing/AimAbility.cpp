/*
 * Turns a character toward stick input while its navigation agent is off. StartAiming and
 * StopAiming bracket the aiming, with Aim for each stick move and Release at the end. Release does
 * not restore the agent, so StopAiming is needed as well.
 */
#include "world/throwing/AimAbility.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/serialization/Register.h"
#include "world/throwing/YawWindow.h"

namespace game {

ENGINE_COMPONENT(AimAbility);

void AimAbility::Awake() {
    _movement = gameObject()->GetComponent<game::Movement>();
    _animator = gameObject()->GetComponent<engine::Animator>();
    _initialParent = transform()->parent();
    // The pivot is the character itself.
    _pivot = transform();
}

void AimAbility::StartAiming() {
    if (game::Movement* movement = _movement.Get()) movement->StopAgent();
    SetAgentEnabled(false);
}

void AimAbility::StopAiming() { SetAgentEnabled(true); }

void AimAbility::SetAgentEnabled(bool enabled) {
    game::Movement* movement = _movement.Get();
    engine::NavMeshAgent* agent = movement ? movement->Agent() : gameObject()->GetComponent<engine::NavMeshAgent>();
    if (agent) agent->SetEnabled(enabled);
}

void AimAbility::Aim(const glm::vec3& direction) {
    OnAiming.Raise();
    _direction = direction * _modifer;
    engine::Transform* pivot = _pivot.Get();
    if (!pivot) return;
    const glm::vec3 p = pivot->position();
    // The y part is dropped, so the point stays at the pivot's height and the turn is about yaw
    // alone.
    const glm::vec3 q = p + glm::vec3(_direction.x, 0.0f, _direction.z);
    TurnWithinYawWindow(*pivot, q, _limitAngle);
}

void AimAbility::Release() {
    // Raised before the direction is cleared, so a listener called during the raise still reads
    // the last aim.
    OnRelease.Raise();
    _direction = glm::vec3(0.0f);
}

}  // namespace game
