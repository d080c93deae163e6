/*
 * Carries a thrown object from launch to its end. Awake finds the body and collider and stamps the
 * spawn time, so it has to run before Init pushes the body off and schedules its destruction.
 * After that collisions drive it: one that passes the ghost, protection and contact checks plays
 * the hit, then either makes contact, which ends the object, or may break the streak.
 */
#include "world/throwing/ThrownObject.h"

#include "core/audio/AudioManager.h"
#include "engine/Time.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"

#include <string_view>

namespace game {

ENGINE_COMPONENT(ThrownObject);

void ThrownObject::Awake() {
    _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
    _collider = gameObject()->GetComponentInChildren<engine::Collider>();
    _spawnTime = engine::Time::time;
}

void ThrownObject::Init(const glm::vec3& impulse, bool isGhost) {
    _isGhost = isGhost;
    _hasCollided = false;
    if (engine::Rigidbody* body = _rigidbody.Get()) body->AddForce(impulse, engine::ForceMode::Impulse);
    engine::Object::Destroy(gameObject(), _lifetime);
    if (_spawnInvincibilityTime > 0.0f) _protection = StartRoutine(SpawnProtection());
}

engine::Routine ThrownObject::SpawnProtection() {
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
    // The collider is looked up again after the wait, as it may have gone in the meantime.
    co_await engine::Wait::Seconds(_spawnInvincibilityTime);
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(true);
}

void ThrownObject::EndSpawnProtection() {
    // A stopped routine never reaches its own re-enable, so the collider is switched on here
    // instead.
    if (_protection.IsRunning()) StopRoutine(_protection);
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(true);
}

// Spawned at 2.0 with 0.5 seconds of protection, the object ignores collisions until the time
// reaches 2.5. EndSpawnProtection does not shorten this clock; it only switches the collider.
bool ThrownObject::Protected() const { return engine::Time::time < _spawnTime + _spawnInvincibilityTime; }

void ThrownObject::OnCollisionEnter(const engine::Collision& collision) {
    if (_isGhost || Protected() || _contactMade) return;
    PlayHit(collision.relativeSpeed());
    if (IsTarget(*collision.collider())) {
        MakeContact(collision);
    } else {
        MaybeBreakStreak(collision);
    }
    // Set last, so that MaybeBreakStreak still sees whether an earlier collision had counted.
    _hasCollided = true;
}

void ThrownObject::PlayHit(float speed) {
    if (VFXSpawn* effect = _hitVfx.Get()) effect->SpawnVFX();
    // A hit at exactly the minimum speed is silent.
    if (!_hitSFX || !(speed > _minHitSFXVelocity)) return;
    if (AudioManager* audio = AudioManager::Instance.Get())
        audio->PlaySound(_hitSFX.Get(), _hitSFXVolumeByVelocity.Evaluate(speed));
}

bool ThrownObject::IsTarget(const engine::Collider& other) const {
    if (_targetTag.empty()) return true;
    std::string_view tags = _targetTag;
    while (true) {
        // The tag field may list several tags split by dots. For "Cart.Basket" the dot is at 4, so
        // "Cart" is compared and five characters are dropped; then no dot is found, substr takes
        // all of "Basket", and a mismatch there ends the search.
        const size_t dot = tags.find('.');
        if (other.CompareTag(tags.substr(0, dot))) return true;
        if (dot == std::string_view::npos) return false;
        tags.remove_prefix(dot + 1);
    }
}

void ThrownObject::MakeContact(const engine::Collision& collision) {
    // Set before any event is raised, so another collision arriving before the object is gone
    // cannot make contact twice.
    _contactMade = true;
    if (!ThrownEffect.empty()) {
        engine::GameObject* effect = engine::ContentStore::Instance().Instantiate(ThrownEffect);
        if (effect) {
            effect->transform()->SetPositionAndRotation(transform()->position() + PlaceOffset, glm::quat(1, 0, 0, 0));
            _thrownEffectInstance = effect;
            SpawnedObject.Raise(effect);
        }
    }
    Contact.Raise(this, collision);
    engine::Object::Destroy(gameObject());
}

void ThrownObject::MaybeBreakStreak(const engine::Collision& collision) {
    if (!_affectsStreak || !_breaksStreak) return;
    // With this option the first counted collision uses up the only chance, even if it hit a layer
    // outside the mask.
    if (_hasCollided && _onlyResetOnFirstCollision) return;
    if (!_streakResetMask.Contains(collision.gameObject()->layer())) return;
    if (MinigameManager* manager = MinigameManager::Instance.Get()) manager->StreakReset();
}

}  // namespace game
