/*
 * Applies an effect to whoever enters a trigger: a movement modifier, a stun, a game event or a
 * noise. OnTriggerEnter filters by tag, raises the trigger events and passes the collider to
 * HandleCollision, which applies the effect and may schedule a reset. Movement modifiers differ
 * from the rest: they last until the mover leaves, and their area can grow and shrink in a routine
 * begun by Activate. The list of modified movers and the two routine handles are shared state that
 * OnDisable must settle.
 */
#include "world/obstacles/Obstacle.h"

#include "core/audio/AudioManager.h"
#include "core/game/PlayerTag.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Random.h"
#include "world/stealth/NoiseEffect.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

ENGINE_COMPONENT(Obstacle);

namespace {

constexpr const char* kPercentRevealed = "_PercentRevealed";

}  // namespace

// Kept for SetTriggerEnabled, which does nothing when no collider was found.
void Obstacle::Awake() { _collider = gameObject()->GetComponent<engine::Collider>(); }

void Obstacle::OnEnable() {
    if (_obstacleType == ObstacleType::GameEvent && _gameEvent.ResetEvent) {
        // The callback holds its own copy of the asset reference, so it does not reach back into
        // the obstacle.
        engine::AssetRef<game::GameEvent> resetEvent = _gameEvent.ResetEvent;
        _resetEventSubscription = OnObstacleReset.Subscribe([resetEvent] {
            if (game::GameEvent* event = resetEvent.Get()) event->Invoke();
        });
    }
    if (_activateOnEnable) Activate();
}

void Obstacle::Start() {
    // Obstacles with RemoveOnReset are left out because Reset would shrink and destroy them right
    // at the start.
    if (_obstacleType == ObstacleType::MovementModifier && !_movementModifier.RemoveOnReset) Reset();
}

void Obstacle::OnDisable() {
    if (_obstacleType == ObstacleType::MovementModifier) {
        RemoveModifierFromAll();
        _movementModifier.Modified.clear();
    }
    // Switched off, its routines end: a spill left marked growing would never grow again, and
    // a reset left pending would keep the trigger off for good.
    StopGrowing();
    // An obstacle about to be destroyed skips this, so it raises no reset events on its way out.
    if (!IsDestroyPending()) FinishPendingReset();
    // Dropped last, so that a reset finished just above still invokes the reset game event.
    _resetEventSubscription.Reset();
}

void Obstacle::StopGrowing() {
    if (_growRoutine.IsRunning()) StopRoutine(_growRoutine);
    _movementModifier.Active = false;
}

// Carries out a waiting reset at once, with the same two steps ResetAfter would have taken after
// its delay.
void Obstacle::FinishPendingReset() {
    if (!_resetRoutine.IsRunning()) return;
    StopRoutine(_resetRoutine);
    Reset();
    SetTriggerEnabled(true);
}

bool Obstacle::Counts(const engine::Collider& other) const {
    if (_onlyPlayer) return other.CompareTag(kPlayerTag);
    return other.CompareTag(kPlayerTag) || other.CompareTag("Prankel") || other.CompareTag("NPC");
}

Movement* Obstacle::MoverOf(const engine::Collider& collider) {
    // A person's collider may sit on one of its parts, below the mover.
    return collider.gameObject()->GetComponentInParent<Movement>();
}

void Obstacle::OnTriggerEnter(engine::Collider& other) {
    if (!Counts(other)) return;
    // Movement modifiers keep their trigger on, because OnTriggerExit is what takes the modifier
    // off a mover that leaves.
    if (_disableTrigger && _obstacleType != ObstacleType::MovementModifier) SetTriggerEnabled(false);
    ObstacleTriggered.Invoke();
    OnObstacleTrigger.Raise();
    HandleCollision(other);
    if (VFXSpawn* effect = _collisonEffect.Get()) effect->SpawnVFX(other.ClosestPoint(transform()->position()));
}

void Obstacle::OnTriggerExit(engine::Collider& other) {
    if (_obstacleType != ObstacleType::MovementModifier || !Counts(other)) return;
    Movement* mover = MoverOf(other);
    if (!mover) return;
    // The modifier is keyed by this game object, the same key ApplyEffect used to add it.
    mover->RemoveModifier(gameObject());
    auto& modified = _movementModifier.Modified;
    // Also clears out references to movers that no longer exist.
    modified.erase(std::remove_if(modified.begin(), modified.end(), [mover](const engine::Ref<Movement>& m) {
                       return !m || m.Get() == mover;
                   }),
                   modified.end());
}

void Obstacle::HandleCollision(engine::Collider& other) {
    // A new hit restarts the wait: with a reset duration of 5 seconds, hits at 0 and 3 lead to one
    // reset at 8.
    if (_hasReset && _resetRoutine.IsRunning()) StopRoutine(_resetRoutine);
    Movement* mover = MoverOf(other);
    if (_sfxDefinition) {
        if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(_sfxDefinition.Get());
    }
    ApplyEffect(mover);
    if (_hasReset && !_activateOnEnable) _resetRoutine = StartRoutine(ResetAfter(_resetDuration));
}

void Obstacle::ApplyEffect(Movement* mover) {
    switch (_obstacleType) {
        case ObstacleType::MovementModifier: {
            if (!mover) return;
            mover->AddModifier(gameObject(), _movementModifier.Modifier);
            auto& modified = _movementModifier.Modified;
            // Keeps each mover in the list once, however often it enters.
            const bool listed = std::any_of(modified.begin(), modified.end(),
                                            [mover](const engine::Ref<Movement>& m) { return m.Get() == mover; });
            if (!listed) modified.emplace_back(mover);
            return;
        }
        case ObstacleType::StunEffect:
            if (mover) mover->Stun(_stun.Duration);
            return;
        case ObstacleType::GameEvent:
            // The event is invoked even when the collider has no mover; only the stun needs one.
            if (game::GameEvent* event = _gameEvent.TriggerEvent.Get()) event->Invoke();
            if (mover) mover->Stun(_gameEvent.StunDuration);
            return;
        case ObstacleType::NoiseEffect: MakeNoise(mover); return;
    }
}

void Obstacle::MakeNoise(Movement* mover) {
    if (mover) mover->Stun(_noise.StunDuration);
    NoiseEffect::AlertAround(transform()->position(), _noise.DetectionRadius, _noise.NoiseAmount);
    engine::RectTransform* ring = _noise.RadiusUI.Get();
    if (!ring) return;
    // An earlier noise may have left the ring full size and faded out, so size and alpha are set
    // back before it is shown.
    ring->SetSizeDelta({0.0f, 0.0f});
    engine::CanvasGroup* group = _noise.CanvasGroup.Get();
    if (group) group->SetAlpha(1.0f);
    ring->gameObject()->SetActive(true);
    const float diameter = 2.0f * _noise.DetectionRadius;
    // The fade starts only after the ring has grown, by which time the group may be gone, so it is
    // held by reference and checked again.
    engine::Ref<engine::CanvasGroup> fading = group;
    engine::Tweening::Size(ring, {diameter, diameter}, kRingGrowSeconds)->OnComplete([fading] {
        if (engine::CanvasGroup* g = fading.Get()) engine::Tweening::Fade(g, 0.0f, kRingFadeSeconds);
    });
}

engine::Routine Obstacle::ResetAfter(float seconds) {
    co_await engine::Wait::Seconds(seconds);
    Reset();
    SetTriggerEnabled(true);
}

// Starts the growing area, and does nothing for other obstacle types, for modifiers that do not
// grow, or while one is already active.
void Obstacle::Activate() {
    auto& growing = _movementModifier;
    if (_obstacleType != ObstacleType::MovementModifier || !growing.Grow || growing.Active) return;
    _growRoutine = StartRoutine(GrowRoutine());
    if (engine::RectTransform* rect = growing.Rect.Get()) {
        engine::Transform* marking = rect->transform();
        const glm::vec3 at = marking->position();
        // Only the height changes; the marking keeps its place on the ground plane.
        marking->SetPosition({at.x, kRectHeight, at.z});
    }
    // Not kept as the pending reset: triggers do not postpone it.
    if (_activateOnEnable) StartRoutine(ResetAfter(growing.Duration));
}

// Grows the area to full size, holds it for Duration, shrinks it again and then releases the
// movers. Each phase of growing or shrinking takes TimeToGrow seconds.
engine::Routine Obstacle::GrowRoutine() {
    auto& growing = _movementModifier;
    growing.Active = true;
    float t = 0.0f;
    while (t < growing.TimeToGrow) {
        t += engine::Time::deltaTime;
        // The clamp stops the last frame from overshooting. With TimeToGrow 2 and Size 3, t = 0.5
        // gives progress 0.25 and a radius of 0.75.
        const float progress = std::clamp(t / growing.TimeToGrow, 0.0f, 1.0f);
        SizeTo(glm::mix(0.0f, growing.Size, progress));
        SetSpillRevealed(_spillEffectCurve.Evaluate(progress));
        co_await engine::Wait::Frame();
    }
    co_await engine::Wait::Seconds(growing.Duration);
    t = 0.0f;
    while (t < growing.TimeToGrow) {
        t += engine::Time::deltaTime;
        SizeTo(glm::mix(growing.Size, 0.0f, std::clamp(t / growing.TimeToGrow, 0.0f, 1.0f)));
        co_await engine::Wait::Frame();
    }
    // Movers still listed lose the modifier here, without having to leave the trigger.
    RemoveModifierFromAll();
    growing.Active = false;
}

void Obstacle::SizeTo(float radius) {
    if (auto* sphere = gameObject()->GetComponent<engine::SphereCollider>()) sphere->SetRadius(radius);
    // The rectangle is sized by diameter, so it matches the sphere: radius 0.75 gives a width of
    // 1.5.
    if (engine::RectTransform* rect = _movementModifier.Rect.Get()) rect->SetSizeDelta({2.0f * radius, 2.0f * radius});
}

// Raises the reset events first, then cleans up by type. It does not turn the trigger back on;
// ResetAfter and FinishPendingReset do that after calling it.
void Obstacle::Reset() {
    ObstacleReset.Invoke();
    OnObstacleReset.Raise();
    if (_obstacleType == ObstacleType::MovementModifier && _movementModifier.RemoveOnReset) {
        engine::Ref<engine::GameObject> self = gameObject();
        // The object is destroyed only once it has shrunk to nothing, and the reference covers the
        // case where it is gone sooner.
        engine::Tweening::Scale(transform(), 0.0f, _movementModifier.TimeToGrow)->OnComplete([self] {
            if (engine::GameObject* go = self.Get()) engine::Object::Destroy(go);
        });
    } else if (_obstacleType == ObstacleType::NoiseEffect) {
        engine::RectTransform* ring = _noise.RadiusUI.Get();
        if (ring && ring->gameObject()->activeSelf()) ring->gameObject()->SetActive(false);
    }
    SetSpillRevealed(0.0f);
    if (_spillEffect && _spillEffectParent) {
        // A random turn about the vertical axis makes the next spill lie differently.
        const float yaw = engine::Random::Range(0.0f, 360.0f);
        _spillEffectParent->SetLocalRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

void Obstacle::SetSpillRevealed(float amount) {
    if (engine::Renderer* spill = _spillEffect.Get()) {
        if (engine::Material* material = spill->material()) material->SetFloat(kPercentRevealed, amount);
    }
}

void Obstacle::SetTriggerEnabled(bool enabled) {
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(enabled);
}

// Leaves the list itself untouched; OnDisable clears it afterwards.
void Obstacle::RemoveModifierFromAll() {
    for (const engine::Ref<Movement>& ref : _movementModifier.Modified) {
        if (Movement* mover = ref.Get()) mover->RemoveModifier(gameObject());
    }
}

}  // namespace game
