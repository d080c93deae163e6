/*
 * Scores a golf ball that enters with the objective tag and enough speed, then spawns the effect,
 * raises the hit event and may remove the ball. Every condition is checked before the first of
 * these, so a refused entry changes nothing.
 */
#include "flow/kits/golf/ScoreTarget.h"

#include "core/effects/VFXSpawn.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "flow/kits/golf/GolfBall.h"
#include "flow/minigame/MinigameManager.h"

namespace game {

ENGINE_COMPONENT(ScoreTarget);

void ScoreTarget::OnTriggerEnter(engine::Collider& other) {
    // Replaces the base's entry: the authored enter lists are not raised here.
    if (!other.CompareTag(kObjectiveTag)) return;
    // Searches upward too, so the tagged collider may sit on a child of the ball.
    GolfBall* ball = other.gameObject()->GetComponentInParent<GolfBall>();
    MinigameManager* manager = MinigameManager::Instance.Get();
    if (!ball || ball->Speed() <= kMinSpeed || !manager) return;
    manager->AddScore(_awardPoints, ball->transform(), _streakType, 1.0f);
    if (VFXSpawn* effect = _pickupEffect.Get()) effect->SpawnVFX(ball->transform()->position() + glm::vec3(0.0f, 0.1f, 0.0f));
    ScoreTargetHit.Raise(this);
    // Comes last because the score and the effect still use the ball's transform.
    if (_destroyOnComplete) ball->Remove(_destroyDelay);
}

}  // namespace game
