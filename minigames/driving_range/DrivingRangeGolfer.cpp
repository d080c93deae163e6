/*
 * Plays a golfer's swing on activation and its reaction to being shouted at. Scare stores the
 * shouter and sets a flag that nothing here clears, and from then on Update keeps turning the
 * golfer toward that transform's current position.
 */
#include "minigames/driving_range/DrivingRangeGolfer.h"

#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"

namespace game {

ENGINE_COMPONENT(DrivingRangeGolfer);

void DrivingRangeGolfer::Awake() {
    if (engine::GameObject* alert = _alert.Get()) alert->SetActive(false);
}

void DrivingRangeGolfer::Activate() {
    Character* character = _character.Get();
    engine::Animator* animator = character ? character->GetAnimator() : nullptr;
    if (!animator) return;
    // The hold flag is set before the trigger, so it is already true when the animator acts on the
    // trigger.
    animator->SetBool(kActionHold, true);
    animator->SetTrigger(kAction);
}

void DrivingRangeGolfer::Scare(engine::Transform* target) {
    // Every shout counts, the golfer already being scared or not.
    if (MinigameManager* run = MinigameManager::Instance.Get()) run->AddScore(AwardPoints::AddMajor, _scoreTarget.Get(), StreakType::Add, 1.0f);
    if (Character* character = _character.Get()) character->BadReaction();
    if (engine::GameObject* alert = _alert.Get()) alert->SetActive(true);
    _player = target;
    _scared = true;
}

void DrivingRangeGolfer::Update() {
    if (!_scared) return;
    engine::Transform* scarer = _player.Get();
    Character* character = _character.Get();
    Movement* mover = character ? character->GetMovement() : nullptr;
    // If the shouter or the mover is gone, the golfer stays as it is, still marked as scared.
    if (scarer && mover) mover->RotateTowardsTarget(scarer->position());
}

}  // namespace game
