#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/physics/LayerMask.h"
#include "world/character/Character.h"
#include "world/markers/WaypointEntity.h"
#include "world/stealth/AwarenessState.h"
#include "world/stealth/Detection.h"
#include "world/stealth/FieldOfViewDrawer.h"

#include <string>

namespace game {


/// An NPC's awareness meter, 0 to 100, fed by its eyes (a cone and a clear line of sight) and,
/// when the eyes see nothing, its ears (a cone; a sneaking target is not heard, a dashing one
/// is heard 1.5 times as fast). After a quiet delay it decays. Its value gives the state the
/// NPC's controller acts on: ALERT from 50, AWARE at 100 by default. The meter shows in the
/// world marker on its object.
///
/// It never runs by itself: the NPC that owns it sets its target, resets it and ticks it once
/// per frame while it wants the NPC to perceive. Alert and Calm move the value at once and
/// leave the state to the next Tick.
class AwarenessController : public engine::Component {
public:
    static constexpr float kMaxAwareness = 100.0f;
    static constexpr float kDashHearingFactor = 1.5f;

    engine::Event<> Seen;
    engine::Event<> Heard;
    engine::Event<> Alerted;

    void SetTarget(game::Character* target);
    void Tick();
    /// A horizontal ray one unit up from just in front of the NPC reaches the target (or
    /// something of it) before anything else in the sight layers.
    bool TargetInLineOfSight() const;
    void Alert(float amount);
    void Calm(float amount);
    void Reset();
    void SetDelay();
    void ShowUi();
    void HideUi();

    AwarenessState State() const { return _state; }
    float CurrentAwareness() const { return _currentAwareness; }
    /// Clamped to 0..100.
    void SetCurrentAwareness(float value);
    game::DetectionType DetectionType() const { return _detectionType; }
    game::Character* Target() const { return _target.Get(); }
    WaypointEntity* AwarenessUIEntity() const { return _awarenessUIEntity.Get(); }
    game::FieldOfViewDrawer* FieldOfViewDrawer() const { return _fieldOfViewDrawer.Get(); }
    Detection* Eyes() const { return _eyes.Get(); }
    Detection* Ears() const { return _ears.Get(); }
    float AlertThreshold() const { return _alertThreshold; }
    float AwareThreshold() const { return _awareThreshold; }

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_layers", _layers);
        f("_awareIcon", _awareIcon);
        f("Eyes", _eyes);
        f("_eyesIcon", _eyesIcon);
        f("_eyesColor", _eyesColor);
        f("Ears", _ears);
        f("_earsIcon", _earsIcon);
        f("_earsColor", _earsColor);
        f("_depleteOnAware", _depleteOnAware);
        f("_alertThreshold", _alertThreshold);
        f("_awareThreshold", _awareThreshold);
        f("_depleteAmount", _depleteAmount);
        f("_awareSFX", _awareSFX);
        f("_depleteDelay", _depleteDelay);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Alert", &AwarenessController::Alert);
        m("Calm", &AwarenessController::Calm);
        m("Reset", &AwarenessController::Reset);
        m("SetDelay", &AwarenessController::SetDelay);
        m("ShowUi", &AwarenessController::ShowUi);
        m("HideUi", &AwarenessController::HideUi);
    }

private:
    bool Sees() const;
    bool Hears() const;
    void Detected(float gain);
    void SetMarkerLook(const std::string& icon, const engine::Color& color);
    void UpdateState();
    void SetState(AwarenessState state);
    void UpdateMarker();
    /// The marker, or null (said once) when the object carries none.
    WaypointEntity* Marker();

    engine::Ref<WaypointEntity> _awarenessUIEntity;
    engine::LayerMask _layers{~0};
    std::string _awareIcon;
    engine::Ref<Detection> _eyes;
    std::string _eyesIcon;
    engine::Color _eyesColor = engine::Color::White();
    engine::Ref<Detection> _ears;
    std::string _earsIcon;
    engine::Color _earsColor = engine::Color::White();
    AwarenessState _state = AwarenessState::UNAWARE;
    bool _depleteOnAware = false;
    float _alertThreshold = 50.0f;
    float _awareThreshold = 100.0f;
    float _depleteAmount = 10.0f;
    engine::AssetRef<SFXDefinition> _awareSFX;
    float _depleteDelay = 2.0f;
    double _depleteTimer = 0.0;
    float _currentAwareness = 0.0f;
    engine::Ref<game::Character> _target;
    game::DetectionType _detectionType = game::DetectionType::None;
    engine::Ref<game::FieldOfViewDrawer> _fieldOfViewDrawer;
    bool _missingMarkerLogged = false;
};

}  // namespace game
