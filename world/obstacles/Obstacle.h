#pragma once

#include "core/audio/SFXDefinition.h"
#include "core/effects/VFXSpawn.h"
#include "engine/content/AssetRef.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/routines/Routine.h"
#include "world/obstacles/ObstacleParameters.h"

namespace game {

/// A trigger volume that does one thing to a person who walks or drives into it (tags
/// "Player", "Prankel", "NPC"; only the player with _onlyPlayer): slows or speeds it while it
/// is inside (a spill that can grow and shrink again), stuns it, raises a game event, or makes
/// a noise that alerts every awareness meter around and stuns the one who made it. It can
/// switch its trigger off when fired and reset itself a while after the last trigger.
/// Switching it off stops a growing spill (it can grow again) and finishes a pending reset.
class Obstacle : public engine::Component {
public:
    static constexpr float kRectHeight = 0.2f;
    static constexpr float kRingGrowSeconds = 0.3f;
    static constexpr float kRingFadeSeconds = 0.2f;

    engine::Event<> OnObstacleTrigger;
    engine::Event<> OnObstacleReset;
    engine::AuthoredEvent<> ObstacleTriggered;
    engine::AuthoredEvent<> ObstacleReset;

    /// Starts a growing spill (a movement modifier with Grow only).
    void Activate();
    void Reset();

    ObstacleType Type() const { return _obstacleType; }
    const MovementModifierParameters& MovementModifier() const { return _movementModifier; }
    bool ResetPending() const { return _resetRoutine.IsRunning(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("ObstacleTriggered", ObstacleTriggered);
        f("ObstacleReset", ObstacleReset);
        f("_obstacleType", _obstacleType);
        f("_stun", _stun);
        f("_noise", _noise);
        f("_gameEvent", _gameEvent);
        f("_movementModifier", _movementModifier);
        f("_onlyPlayer", _onlyPlayer);
        f("HasReset", _hasReset);
        f("DisableTrigger", _disableTrigger);
        f("ActivateOnEnable", _activateOnEnable);
        f("ResetDuration", _resetDuration);
        f("SfxDefinition", _sfxDefinition);
        f("CollisonEffect", _collisonEffect);
        f("SpillEffect", _spillEffect);
        f("_spillEffectParent", _spillEffectParent);
        f("_spillEffectCurve", _spillEffectCurve);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Activate", &Obstacle::Activate);
        m("Reset", &Obstacle::Reset);
    }

private:
    bool Counts(const engine::Collider& other) const;
    void HandleCollision(engine::Collider& other);
    void ApplyEffect(Movement* mover);
    void MakeNoise(Movement* mover);
    void RemoveModifierFromAll();
    void SetTriggerEnabled(bool enabled);
    void SetSpillRevealed(float amount);
    engine::Routine ResetAfter(float seconds);
    engine::Routine GrowRoutine();
    void StopGrowing();
    /// Does at once what a pending reset would have done later: the reset, the trigger on.
    void FinishPendingReset();
    void SizeTo(float radius);
    static Movement* MoverOf(const engine::Collider& collider);

    ObstacleType _obstacleType = ObstacleType::MovementModifier;
    StunParameters _stun;
    NoiseParameters _noise;
    GameEventParameters _gameEvent;
    MovementModifierParameters _movementModifier;
    bool _onlyPlayer = false;
    bool _hasReset = false;
    bool _disableTrigger = true;
    bool _activateOnEnable = false;
    float _resetDuration = 0.0f;
    engine::AssetRef<SFXDefinition> _sfxDefinition;
    engine::Ref<VFXSpawn> _collisonEffect;
    engine::Ref<engine::Renderer> _spillEffect;
    engine::Ref<engine::Transform> _spillEffectParent;
    engine::AnimationCurve _spillEffectCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    engine::Ref<engine::Collider> _collider;
    engine::Routine _resetRoutine;
    engine::Routine _growRoutine;
    engine::Subscription _resetEventSubscription;
};

}  // namespace game
