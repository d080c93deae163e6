/*
 * Turns what two senses report into one clamped value, and that value into a state and a marker.
 * Each Tick tries the eyes, then the ears, and otherwise decays the value; UpdateState then
 * compares it with the thresholds, and UpdateMarker shows the result. Gains, Alert and Calm all
 * push back the shared deplete timer, so decay waits for a quiet spell. SetTarget has to reach
 * both senses and the meter itself, since each keeps its own reference.
 */
#include "world/stealth/AwarenessController.h"

#include "core/audio/AudioManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Register.h"
#include "world/character/MoveType.h"
#include "world/character/MovementType.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(AwarenessController);

namespace {

// The eyes sit one unit up and half a unit ahead, so low cover does not hide the target and
// the ray starts clear of the NPC's own body.
constexpr glm::vec3 kEyeHeight{0.0f, 1.0f, 0.0f};
constexpr float kEyeForward = 0.5f;

// Needs a non-null target. One without a mover or a current style counts as Default, so it can be
// heard at the normal rate.
MoveType MoveTypeOf(const game::Character* target) {
    const Movement* mover = target->GetMovement();
    const MovementType* style = mover ? mover->CurrentMovement() : nullptr;
    return style ? style->MoveType() : MoveType::Default;
}

}  // namespace

void AwarenessController::Awake() {
    _fieldOfViewDrawer = gameObject()->GetComponent<game::FieldOfViewDrawer>();
    _awarenessUIEntity = gameObject()->GetComponent<WaypointEntity>();
    SetMarkerLook(_earsIcon, _earsColor);
}

void AwarenessController::SetTarget(game::Character* target) {
    _target = target;
    if (Detection* eyes = _eyes.Get()) eyes->SetTarget(target);
    if (Detection* ears = _ears.Get()) ears->SetTarget(target);
}

// Every change of the value but Reset's plain zero passes through this clamp, which is why
// UpdateMarker can compare with exactly zero.
void AwarenessController::SetCurrentAwareness(float value) { _currentAwareness = std::clamp(value, 0.0f, kMaxAwareness); }

bool AwarenessController::TargetInLineOfSight() const {
    game::Character* target = _target.Get();
    Detection* eyes = _eyes.Get();
    if (!target || !eyes) return false;
    const engine::Transform* own = transform();
    const glm::vec3 origin = own->position() + kEyeHeight + own->forward() * kEyeForward;
    const glm::vec3 aim = target->transform()->position();
    // Dropping the height difference keeps the ray level at eye height, whatever the target's own
    // height.
    const glm::vec3 direction(aim.x - origin.x, 0.0f, aim.z - origin.z);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, direction, hit, eyes->Radius(), _layers,
                                  engine::QueryTriggerInteraction::Ignore)) {
        // Hitting nothing counts as not seen, so the target needs a collider in _layers to be
        // noticed by the eyes.
        return false;
    }
    // The player's colliders may sit on its parts rather than on its root.
    return hit.collider && hit.collider->transform()->IsChildOf(target->transform());
}

bool AwarenessController::Sees() const {
    Detection* eyes = _eyes.Get();
    return eyes && eyes->ScanForStealth() && TargetInLineOfSight();
}

bool AwarenessController::Hears() const {
    Detection* ears = _ears.Get();
    // The scan must come before MoveTypeOf: it fails on a null target, which MoveTypeOf would
    // dereference.
    return ears && ears->ScanForStealth() && MoveTypeOf(_target.Get()) != MoveType::Sneak;
}

// The gain is per second. At 50 with the default thresholds, an unbroken detection from zero
// reaches ALERT after one second and AWARE after two.
void AwarenessController::Detected(float gain) {
    SetCurrentAwareness(_currentAwareness + gain * engine::Time::deltaTime);
    SetDelay();
}

void AwarenessController::Tick() {
    if (Sees()) {
        _detectionType = DetectionType::Seen;
        Seen.Raise();
        WaypointEntity* marker = Marker();
        if (marker && marker->Icon() != _eyesIcon) SetMarkerLook(_eyesIcon, _eyesColor);
        Detected(_eyes->Modifier());
    } else if (Hears()) {
        _detectionType = DetectionType::Heard;
        Heard.Raise();
        // A dash turns a modifier of 50 into 75 per second.
        const float factor = MoveTypeOf(_target.Get()) == MoveType::Dash ? kDashHearingFactor : 1.0f;
        Detected(_ears->Modifier() * factor);
        WaypointEntity* marker = Marker();
        if (marker && marker->Icon() != _earsIcon) SetMarkerLook(_earsIcon, _earsColor);
    } else {
        // Unless _depleteOnAware is set, AWARE latches: the value stops decaying, and only Calm,
        // Reset or a direct set brings it down. The detection type also stays as it was, here and
        // during the delay.
        const bool holdsAware = _state == AwarenessState::AWARE && !_depleteOnAware;
        if (!holdsAware && engine::Time::time > _depleteTimer) {
            SetCurrentAwareness(_currentAwareness - _depleteAmount * engine::Time::deltaTime);
            _detectionType = DetectionType::None;
        }
    }
    // Runs after the senses so that, at the aware threshold, its icon replaces the one a sense has
    // just set.
    UpdateState();
    UpdateMarker();
}

void AwarenessController::UpdateState() {
    // The higher threshold is tested first, and both are inclusive: with the defaults 100 is
    // AWARE, 50 is ALERT and 49.9 is UNAWARE.
    if (_currentAwareness >= _awareThreshold) {
        WaypointEntity* marker = Marker();
        if (marker && marker->Icon() != _awareIcon) SetMarkerLook(_awareIcon, _eyesColor);
        SetState(AwarenessState::AWARE);
    } else if (_currentAwareness >= _alertThreshold) {
        SetState(AwarenessState::ALERT);
    } else {
        SetState(AwarenessState::UNAWARE);
    }
}

void AwarenessController::UpdateMarker() {
    WaypointEntity* marker = Marker();
    if (!marker) return;
    marker->SetFill(_currentAwareness / kMaxAwareness);
    if (_currentAwareness > 0.0f && !marker->Enabled()) marker->SetEnabled(true);
    else if (_currentAwareness == 0.0f && marker->Enabled()) marker->SetEnabled(false);
}

void AwarenessController::SetState(AwarenessState state) {
    // Leaving early on an unchanged state makes the sound play on entering AWARE, not on every
    // Tick spent there.
    if (state == _state) return;
    if (state == AwarenessState::AWARE && _awareSFX) {
        if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(_awareSFX.Get());
    }
    if (WaypointEntity* marker = Marker()) marker->SetShowCenter(state != AwarenessState::AWARE);
    _state = state;
}

void AwarenessController::Alert(float amount) {
    if (WaypointEntity* marker = Marker()) marker->Show();
    SetCurrentAwareness(_currentAwareness + amount);
    SetDelay();
    Alerted.Raise();
}

void AwarenessController::Calm(float amount) {
    if (WaypointEntity* marker = Marker()) marker->Show();
    SetCurrentAwareness(_currentAwareness - amount);
    SetDelay();
}

void AwarenessController::Reset() {
    // Looked up again in case Awake has not run yet or found no marker.
    if (!_awarenessUIEntity) _awarenessUIEntity = gameObject()->GetComponent<WaypointEntity>();
    _currentAwareness = 0.0f;
    SetState(AwarenessState::UNAWARE);
    // Needed for the view drawer, which stays enabled; the marker it also shows is hidden again
    // below.
    ShowUi();
    if (WaypointEntity* marker = Marker()) {
        marker->SetFill(0.0f);
        SetMarkerLook(_earsIcon, _earsColor);
        marker->Hide();
    }
}

void AwarenessController::SetDelay() { _depleteTimer = engine::Time::time + _depleteDelay; }

void AwarenessController::ShowUi() {
    if (game::FieldOfViewDrawer* drawer = _fieldOfViewDrawer.Get()) drawer->Enable();
    if (WaypointEntity* marker = Marker()) marker->Show();
}

void AwarenessController::HideUi() {
    if (game::FieldOfViewDrawer* drawer = _fieldOfViewDrawer.Get()) drawer->Disable();
    if (WaypointEntity* marker = Marker()) marker->Hide();
}

void AwarenessController::SetMarkerLook(const std::string& icon, const engine::Color& color) {
    // Reads the reference directly instead of calling Marker, so setting a look never logs the
    // missing marker.
    WaypointEntity* marker = _awarenessUIEntity.Get();
    if (!marker) return;
    marker->SetIcon(icon);
    marker->SetColor(color);
}

WaypointEntity* AwarenessController::Marker() {
    WaypointEntity* marker = _awarenessUIEntity.Get();
    if (!marker && !_missingMarkerLogged) {
        _missingMarkerLogged = true;
        engine::Log::Warn("Awareness meter on {} has no world marker (WaypointEntity); it runs without showing",
                          gameObject()->name());
    }
    return marker;
}

}  // namespace game
