/*
 * Decides whether a ball entering the trigger drops in, sinks it, then notifies the owner, the
 * score and one of two events, depending on who struck it.
 */
#include "flow/kits/golf/GolfHole.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "flow/kits/golf/GolfBall.h"
#include "flow/kits/golf/Golfer.h"
#include "flow/minigame/MinigameManager.h"

namespace game {

ENGINE_COMPONENT(GolfHole);

void GolfHole::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kBallTag)) return;
    GolfBall* ball = other.gameObject()->GetComponentInParent<GolfBall>();
    // A ball that is too fast passes over, and one already sunk is not scored twice.
    if (!ball || ball->BallInHole() || ball->Speed() > kMaxSinkingSpeed) return;
    Sink(*ball);
    Golfer* owner = ball->Owner();
    MinigameManager* manager = MinigameManager::Instance.Get();
    // True only if the owner's own aim made the last hit; a ball without an owner takes the
    // scoring branch below.
    const bool ownShot = owner && owner->Aim() && ball->LastPersonHit() == owner->Aim();
    if (owner) owner->BallInHole(ownShot);
    if (ownShot) {
        if (manager) manager->AddScore(AwardPoints::MinusMinor, transform(), StreakType::Lost, 1.0f);
        GolferBallInHole.Raise(ball);
        return;
    }
    if (manager) manager->AddScore(AwardPoints::AddMinor, transform(), StreakType::Add, 1.0f);
    BallInHole.Raise(ball);
}

void GolfHole::Sink(GolfBall& ball) {
    ball.SetBallInHole();
    // Physics must let go of the ball, or it would work against the tween that lowers it.
    if (engine::Rigidbody* body = ball.Rigidbody()) body->SetIsKinematic(true);
    ball.Disable();
    engine::Tweening::Move(ball.transform(), transform()->position() - glm::vec3(0.0f, kSinkDepth, 0.0f), kSinkTime);
}

}  // namespace game
