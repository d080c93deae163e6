/*
 * Takes one ball through a cycle of aim, delayed shot and return to its start pose. Targeting
 * starts the shot timer, Shoot launches the ball and starts the come-back timer, and Reset closes
 * the cycle whether goal, player or timeout ended it. Reset stops both timers, so a leftover one
 * cannot fire into the next cycle.
 */
#include "minigames/target_practice/SoccerBall.h"

#include "engine/physics/Collision.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"
#include "world/character/Player.h"

namespace game {

ENGINE_COMPONENT(SoccerBall);

void SoccerBall::Start() {
    // The marker stays where it was authored when the ball flies off.
    if (engine::Transform* target = _target.Get()) target->SetParent(nullptr, true);
    // Captured before the first shot, because Reset restores this pose.
    _initialTransform.emplace(transform());
    if (engine::GameObject* sparkle = _sparkleEffect.Get()) sparkle->SetActive(false);
    ShowMarker(false);
    if (engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(true);
}

void SoccerBall::ShowMarker(bool shown) {
    if (engine::Transform* target = _target.Get()) target->gameObject()->SetActive(shown);
}

void SoccerBall::Targeting(float x, float y) {
    if (engine::Transform* target = _target.Get()) {
        target->SetPosition({x, y, target->position().z});
        ShowMarker(true);
    }
    // A shot or return still pending from an earlier aim would otherwise cut into this one.
    StopRoutines();
    _shootRoutine = StartRoutine(ShootLater());
}

engine::Routine SoccerBall::ShootLater() {
    co_await engine::Wait::Seconds(kShootDelay);
    _shootRoutine = engine::Routine();
    Shoot();
}

void SoccerBall::Shoot() {
    engine::Rigidbody* body = _rigidbody.Get();
    engine::Transform* target = _target.Get();
    if (!body || !target) return;
    // A kinematic body does not respond to forces, so this must come before the impulse.
    body->SetIsKinematic(false);
    // The offset is not normalised, so distance scales the impulse: at the default force of 5, a
    // marker 2 units away gives 10.
    body->AddForce(_launchForce * (target->position() - transform()->position()), engine::ForceMode::Impulse);
    if (_comeBackRoutine.IsValid()) StopRoutine(_comeBackRoutine);
    _comeBackRoutine = StartRoutine(ComeBackLater());
}

engine::Routine SoccerBall::ComeBackLater() {
    co_await engine::Wait::Seconds(kComeBackTime);
    // The handle is dropped first because Reset calls StopRoutines, which would otherwise try to
    // stop the very routine that is running this code.
    _comeBackRoutine = engine::Routine();
    Reset();
}

void SoccerBall::StopRoutines() {
    if (_shootRoutine.IsValid()) StopRoutine(_shootRoutine);
    if (_comeBackRoutine.IsValid()) StopRoutine(_comeBackRoutine);
    _shootRoutine = engine::Routine();
    _comeBackRoutine = engine::Routine();
}

void SoccerBall::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    game::Player* player = other ? other->GetComponent<game::Player>() : nullptr;
    if (!player) return;
    GivesPoints = false;
    Reset();
    // Without a manager no score is added, but the stun or the gold catch below still follows.
    if (MinigameManager* manager = MinigameManager::Instance.Get())
        manager->AddScore(_playerHitPoints, _target.Get(), _playerHitStreakType, 1.0f);
    if (!IsGold()) {
        player->Stun(kStunTime);
        BallHit.Raise();
    } else {
        PlaySparkle();
        GoldBallGet.Raise();
    }
}

void SoccerBall::Score() {
    if (MinigameManager* manager = MinigameManager::Instance.Get())
        manager->AddScore(_goalHitPoints, _target.Get(), _goalHitStreakType, 1.0f);
    BallDodged.Raise();
    if (_goalHitStreakType != StreakType::Lost) PlaySparkle();
    Reset();
}

void SoccerBall::PlaySparkle() {
    if (engine::GameObject* sparkle = _sparkleEffect.Get()) sparkle->SetActive(true);
    if (VFXSpawn* spawn = _sparkle.Get()) spawn->SpawnVFX(transform()->position());
}

void SoccerBall::Reset() {
    StopRoutines();
    if (engine::Rigidbody* body = _rigidbody.Get()) {
        body->SetIsKinematic(true);
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    if (engine::GameObject* sparkle = _sparkleEffect.Get()) sparkle->SetActive(false);
    if (_initialTransform) _initialTransform->Reset();
    GivesPoints = true;
    ShowMarker(false);
    // Raised last, so a listener that aims the ball again at once finds it already restored and
    // its timers stopped.
    OnReset.Raise(this);
}

}  // namespace game
