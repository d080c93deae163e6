/*
 * Turns paddle strokes into a target turn angle and a delayed change of speed. Each stroke swaps
 * the visible paddle, shifts the angle and restarts the routine that sets the speed, while a
 * stunned kayak ignores strokes altogether.
 */
#include "minigames/ferry/KayakMovement.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "world/character/MovementConfig.h"
#include "world/character/MovementType.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(KayakMovement);

void KayakMovement::Awake() {
    Movement::Awake();
    if (engine::NavMeshAgent* agent = Agent()) agent->SetIsStopped(false);
    Show(_leftPaddle, false);
    Show(_rightPaddle, true);
}

void KayakMovement::Paddle(bool towardsRight) {
    if (Stunned()) return;
    // A turn to the right is paddled on the left side, so the trigger and the shown paddle are
    // opposite to the turn.
    if (engine::Animator* animator = GetAnimator()) animator->SetTrigger(towardsRight ? "Left" : "Right");
    Show(_leftPaddle, towardsRight);
    Show(_rightPaddle, !towardsRight);
    float stroke = towardsRight ? _paddleRotateSpeed : -_paddleRotateSpeed;
    // Strokes add up within the range: with a step of 10 and a range of 25, three strokes right
    // give 10, 20, 25.
    _targetTurnAngle = std::clamp(_targetTurnAngle + stroke, -_paddleAngleRange, _paddleAngleRange);
    // Cancels a boost still waiting, so quick strokes push it back and the delay counts from the
    // latest one.
    StopRoutine(_paddleRoutine);
    _paddleRoutine = StartRoutine(SpeedBoost());
}

engine::Routine KayakMovement::SpeedBoost() {
    co_await engine::Wait::Seconds(_speedBoostDelay);
    // Computed from the base speed, not the current one, so repeated boosts don't pile up.
    _paddleSpeed = BaseSpeed() * _speedBoostAmount;
}

float KayakMovement::BaseSpeed() const {
    MovementConfig* config = GetMovementConfig();
    MovementType* style = config ? config->BaseMovement() : nullptr;
    return style ? style->Speed() : 0.0f;
}

void KayakMovement::Show(const engine::Ref<engine::GameObject>& paddle, bool shown) {
    if (engine::GameObject* model = paddle.Get()) model->SetActive(shown);
}

}  // namespace game
