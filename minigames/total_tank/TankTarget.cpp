/*
 * Keeps a target's standing state in its animator's bool and its collider's enabled flag, which
 * Reset and Hit switch together. Either reference may be empty, and the other still changes.
 */
#include "minigames/total_tank/TankTarget.h"

#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"

namespace game {

ENGINE_COMPONENT(TankTarget);

void TankTarget::Start() { Reset(); }

void TankTarget::Reset() {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kShowParameter, true);
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(true);
}

// The collider alone decides; a target without one never counts as standing.
bool TankTarget::Standing() const {
    const engine::Collider* collider = _collider.Get();
    return collider && collider->enabled();
}

void TankTarget::Hit() {
    if (MinigameManager* run = MinigameManager::Instance.Get())
        run->AddScore(AwardPoints::AddMinor, _scoreTransform.Get(), StreakType::Add, 1.0f);
    // Raised before the collider goes off, so listeners still find the target standing.
    TargetHit.Raise();
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kShowParameter, false);
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
}

}  // namespace game
