#pragma once

#include "core/audio/SFXDefinition.h"
#include "core/effects/VFXSpawn.h"
#include "engine/content/AssetRef.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Routine.h"

#include <glm/glm.hpp>

#include <string>

namespace game {

/// A thrown physics object: it flies for a limited time, makes contact with the first thing
/// whose tag is a target (or with anything when no tag is set) and goes, and may break the
/// running minigame's streak when it lands on the wrong surface. A ghost (the preview's copy)
/// bounces like the real one but its collisions do nothing.
class ThrownObject : public engine::Component {
public:
    static constexpr float kDefaultLifetime = 10.0f;
    static constexpr float kDefaultMinHitSFXVelocity = 0.2f;

    /// Raised with the contact effect when one is left behind.
    engine::Event<engine::GameObject*> SpawnedObject;
    /// Raised on contact with a target, just before the object is destroyed.
    engine::Event<ThrownObject*, const engine::Collision&> Contact;

    /// Arms a freshly made object: pushes it off with the impulse and starts its clocks.
    void Init(const glm::vec3& impulse, bool isGhost);
    /// Ends the spawn protection now (the preview counts it in physics steps).
    void EndSpawnProtection();

    bool IsGhost() const { return _isGhost; }
    bool HasCollided() const { return _hasCollided; }
    bool AffectsStreak() const { return _affectsStreak; }
    float SpawnInvincibilityTime() const { return _spawnInvincibilityTime; }
    /// The prefab shown in hand while a throw is held ("" for none).
    const std::string& PreviewObject() const { return PreiewObject; }
    engine::GameObject* ThrownEffectInstance() const { return _thrownEffectInstance.Get(); }
    engine::Rigidbody* Body() const { return _rigidbody.Get(); }
    engine::Collider* MainCollider() const { return _collider.Get(); }

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("PreiewObject", PreiewObject);
        f("ThrownEffect", ThrownEffect);
        f("PlaceOffset", PlaceOffset);
        f("_targetTag", _targetTag);
        f("_spawnInvincibilityTime", _spawnInvincibilityTime);
        f("_lifetime", _lifetime);
        f("_hitVfx", _hitVfx);
        f("_hitSFX", _hitSFX);
        f("_hitSFXVolumeByVelocity", _hitSFXVolumeByVelocity);
        f("_minHitSFXVelocity", _minHitSFXVelocity);
        f("_affectsStreak", _affectsStreak);
        f("_breaksStreak", _breaksStreak);
        f("_streakResetMask", _streakResetMask);
        f("_onlyResetOnFirstCollision", _onlyResetOnFirstCollision);
    }

    std::string PreiewObject;
    std::string ThrownEffect;
    glm::vec3 PlaceOffset{0.0f};

private:
    bool Protected() const;
    bool IsTarget(const engine::Collider& other) const;
    void PlayHit(float speed);
    void MakeContact(const engine::Collision& collision);
    void MaybeBreakStreak(const engine::Collision& collision);
    engine::Routine SpawnProtection();

    std::string _targetTag;
    float _spawnInvincibilityTime = 0.0f;
    float _lifetime = kDefaultLifetime;
    engine::Ref<VFXSpawn> _hitVfx;
    engine::AssetRef<SFXDefinition> _hitSFX;
    engine::AnimationCurve _hitSFXVolumeByVelocity = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    float _minHitSFXVelocity = kDefaultMinHitSFXVelocity;
    bool _affectsStreak = true;
    bool _breaksStreak = false;
    engine::LayerMask _streakResetMask;
    bool _onlyResetOnFirstCollision = false;

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::GameObject> _thrownEffectInstance;
    engine::Routine _protection;
    bool _isGhost = false;
    bool _hasCollided = false;
    double _spawnTime = 0.0;
    bool _contactMade = false;
};

}  // namespace game
