#pragma once

#include "core/audio/SFXDefinition.h"
#include "core/utils/InitialTransform.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"
#include "minigames/paint_mask/Paintable.h"
#include "minigames/paint_mask/RaycastPainter.h"
#include "world/character/BaseMovement.h"

#include <optional>
#include <vector>

namespace game {

/// The player's ride-on mower: while it works and moves it paints its track into the lawn,
/// throws grass clippings over grass and drones its engine; a power-up widens its cut for a
/// while.
class Mower : public engine::Component {
public:
    static constexpr float kMovingSpeed = 0.1f;
    static constexpr float kGrassRayLength = 0.25f;
    static constexpr float kCutRadius = 0.75f;
    static constexpr float kBoostedCutRadius = 1.5f;
    static constexpr const char* kGrassTag = "Grass";
    static constexpr const char* kPowerupParameter = "Powerup";
    static constexpr const char* kSpeedParameter = "Speed";

    engine::Event<> PoweredUp;

    /// Back to its authored pose, then to work.
    void Init();
    /// Back to its authored pose, not working.
    void Reset();
    void SetTarget(Paintable* paintable);
    /// Puts the mower at a point, its agent following.
    void Place(const glm::vec3& position);
    /// Widens the cut for `_powerupMaxDuration` seconds; a boost already running shares the timer.
    void PowerUp();

    bool Working() const { return _initialized; }
    bool Moving() const;
    bool Boosted() const { return _boosts > 0; }
    float PowerupTimer() const { return _powerupTimer; }
    bool PlayingMowingSFX() const { return _isPlayingMowingSFX; }
    RaycastPainter* Painter() const { return _painter.Get(); }
    game::BaseMovement* Mover() const { return _mover.Get(); }
    /// The mover the run stops at the end of gameplay.
    game::BaseMovement* baseMovement() const { return _baseMovement.Get(); }
    const std::vector<engine::Ref<engine::ParticleSystem>>& GrassTrimmingEffects() const { return _grassTrimmingEffects; }
    engine::Transform* MowerTransform() const { return _mowerTransform.Get(); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_painter", _painter);
        f("_mover", _mover);
        f("_mowerTransform", _mowerTransform);
        f("_animator", _animator);
        f("_grassTrimmingEffects", _grassTrimmingEffects);
        f("_mowingSFX", _mowingSFX);
        f("_powerupMaxDuration", _powerupMaxDuration);
        f("baseMovement", _baseMovement);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Init", &Mower::Init);
        m("Reset", &Mower::Reset);
        m("PowerUp", &Mower::PowerUp);
    }

private:
    engine::Routine PowerUpRoutine();
    /// Moves the body with its agent off, so the agent takes up the new place.
    template <class Move>
    void MoveBody(Move&& move);
    void EndBoost();
    void UpdateSound(bool moving);
    void UpdateAnimator();
    void Mow();
    bool OverGrass() const;
    bool EffectsPlaying() const;
    void SetEffectsPlaying(bool playing);

    engine::Ref<RaycastPainter> _painter;
    engine::Ref<game::BaseMovement> _mover;
    engine::Ref<engine::Transform> _mowerTransform;
    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<engine::ParticleSystem>> _grassTrimmingEffects;
    engine::AssetRef<SFXDefinition> _mowingSFX;
    std::optional<InitialTransform> _initialTransform;
    bool _initialized = false;
    float _powerupMaxDuration = 10.0f;
    float _powerupTimer = 0.0f;
    bool _isPlayingMowingSFX = false;
    engine::Ref<game::BaseMovement> _baseMovement;
    /// Boosts still running (a second pick-up runs beside the first).
    int _boosts = 0;
};

}  // namespace game
