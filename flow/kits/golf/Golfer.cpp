/*
 * Plays an NPC's shot in steps that share the current ball: SetNewBall makes it and takes
 * ownership, MoveToBall walks the golfer to its stance, and Swing builds an inexact aim vector
 * from ball to hole. Swing then hands that vector to a routine, which holds the aim until _delay
 * runs out and releases. Without a current ball, MoveToBall and Swing do nothing.
 */
#include "flow/kits/golf/Golfer.h"

#include "engine/Time.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/kits/golf/GolfBall.h"
#include "flow/kits/golf/GolfHole.h"
#include "world/character/Character.h"
#include "world/character/Movement.h"
#include "world/throwing/AimAbility.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

ENGINE_COMPONENT(Golfer);

GolfBall* Golfer::CurrentBall() const { return _currentBall.Get(); }
GolfHole* Golfer::TargetHole() const { return _targetHole.Get(); }
AimAbility* Golfer::Aim() const { return _aimAbility.Get(); }
void Golfer::SetTargetHole(GolfHole* hole) { _targetHole = hole; }
void Golfer::BallInHole(bool ownShot) { FinishedHole.Raise(ownShot); }

void Golfer::Awake() {
    _character = gameObject()->GetComponent<Character>();
    _aimAbility = gameObject()->GetComponent<AimAbility>();
}

void Golfer::SetNewBall() {
    if (Character* character = _character.Get()) {
        if (engine::Animator* animator = character->GetAnimator()) animator->SetTrigger("Interaction");
    }
    engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_golfBallTemplate);
    // When the template cannot be made, the previous ball, if there is one, stays current.
    if (!made) return;
    const glm::vec3 at = transform()->position();
    made->transform()->SetPositionAndRotation(at + transform()->forward() + glm::vec3(0.0f, at.y, 0.0f),
                                              glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _currentBall = made->GetComponent<GolfBall>();
    if (GolfBall* ball = _currentBall.Get()) ball->SetOwner(this);
}

void Golfer::MoveToBall() {
    GolfBall* ball = _currentBall.Get();
    if (!ball) return;
    glm::vec3 at = ball->transform()->position();
    // Only the height changes: the ball keeps its x and z and takes the golfer's y.
    ball->transform()->SetPosition({at.x, transform()->position().y, at.z});
    Character* character = _character.Get();
    // A golfer stopped by its last state (a reaction, the end of a walk) must walk again, not
    // only be given the spot.
    engine::Transform* stance = ball->TargetTransform();
    Movement* movement = character ? character->GetMovement() : nullptr;
    if (movement && stance) movement->MoveTo(stance->position(), false);
}

// Within range the result is the share of maxPower the distance takes, up to a tenth off either
// way: distance 6 with maxPower 10 gives 0.54 to 0.66. Distance 12 gives 0.5 to 0.7 whatever the
// excess. The first test also keeps a zero maxPower out of the division.
float Golfer::PowerMultiplier(float distance, float maxPower) {
    if (maxPower <= 0.0f || distance > maxPower) return engine::Random::Range(0.5f, 0.7f);
    return distance * engine::Random::Range(0.9f, 1.1f) / maxPower;
}

void Golfer::Swing() {
    GolfBall* ball = _currentBall.Get();
    AimAbility* aimAbility = _aimAbility.Get();
    if (!ball || !ball->Active() || !aimAbility) return;
    ball->SetGolfer(aimAbility);
    ball->Action();
    // Set before the routine starts, because AimThenRelease counts this field down.
    _delay = engine::Random::Range(kMinAimSeconds, kMaxAimSeconds);
    glm::vec3 aim(0.0f);
    float distance = 0.0f;
    if (GolfHole* hole = _targetHole.Get()) {
        const glm::vec3 toHole = hole->transform()->position() - ball->transform()->position();
        distance = glm::length(toHole);
        // Dividing by a length near zero would blow up, so a ball lying on the hole keeps the zero
        // aim, as does a golfer with no target hole.
        if (distance > 1e-5f) aim = toHole / distance;
    }
    const float multiplier = PowerMultiplier(distance, ball->MaxPower());
    const glm::vec3 error(engine::Random::Range(-_randomOffset, _randomOffset),
                          engine::Random::Range(-_randomOffset, _randomOffset), 0.0f);
    // A rotation keeps the length of the unit vector, so the error changes only the direction and
    // the multiplier alone becomes the length of the final aim.
    aim = engine::Transform::FromEuler(error) * aim;
    StartRoutine(AimThenRelease(aim * multiplier));
}

engine::Routine Golfer::AimThenRelease(glm::vec3 aim) {
    while (_delay > 0.0f) {
        _delay -= engine::Time::deltaTime;
        // The ability is looked up again each frame, since it may be gone after a wait.
        if (AimAbility* aimAbility = _aimAbility.Get()) aimAbility->Aim(aim);
        co_await engine::Wait::Frame();
    }
    if (AimAbility* aimAbility = _aimAbility.Get()) {
        // Aims once more so the release follows this vector even if the loop never ran.
        aimAbility->Aim(aim);
        aimAbility->Release();
    }
}

}  // namespace game
