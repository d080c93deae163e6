/*
 * Polls an AwarenessController every frame and mirrors it in the fade of a canvas group, the fill
 * of a meter, an icon and the meter's colour. The colour is looked up in the authored state list
 * only when the shown entry no longer matches the controller's state. Without a controller, Update
 * leaves the display as it was.
 */
#include "flow/hud/AwarenessUi.h"

#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"

namespace game {

ENGINE_COMPONENT(AwarenessUi);

const AwarenessUi::State* AwarenessUi::CurrentState() const {
    if (_currentState < 0 || _currentState >= static_cast<int>(_states.size())) return nullptr;
    return &_states[static_cast<size_t>(_currentState)];
}

void AwarenessUi::Start() {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
    UpdateStateEntry();
}

void AwarenessUi::Update() {
    AwarenessController* awareness = _awareness.Get();
    if (!awareness) return;
    const float meter = awareness->CurrentAwareness();
    UpdateFade(meter);
    if (engine::Image* fill = _meter.Get()) fill->SetFillAmount(meter / AwarenessController::kMaxAwareness);
    UpdateIcon(*awareness);
    const State* shown = CurrentState();
    if (!shown || shown->state != awareness->State()) UpdateStateEntry();
}

void AwarenessUi::UpdateFade(float meter) {
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group) return;
    // The fade-in needs alpha to be exactly 0, so a meter that rises during a fade-out is faded in
    // only once the group has reached 0.
    if (meter > 0.0f && group->alpha() == 0.0f) FadeTo(1.0f);
    else if (meter == 0.0f && group->alpha() != 0.0f) FadeTo(0.0f);
}

void AwarenessUi::FadeTo(float alpha) {
    // One fade at a time: restarting it every frame would never let it arrive.
    engine::CanvasGroup* group = _canvasGroup.Get();
    // _fadingTo keeps its value after a fade has ended, so the tween check is needed to tell a
    // running fade from a finished one.
    if (_fadingTo == alpha && engine::Tweening::IsTweening(group)) return;
    engine::Tweening::Kill(group);
    _fadingTo = alpha;
    engine::Tweening::Fade(group, alpha, kFadeSeconds);
}

void AwarenessUi::UpdateIcon(const AwarenessController& awareness) {
    engine::Image* icon = _icon.Get();
    if (!icon) return;
    // Stays null when the state is not AWARE and no sense matches, which keeps the last picture.
    const std::string* picture = nullptr;
    if (awareness.State() == AwarenessState::AWARE) picture = &_awareIcon;
    else if (awareness.DetectionType() == DetectionType::Heard) picture = &_ears;
    else if (awareness.DetectionType() == DetectionType::Seen) picture = &_eyes;
    if (picture && icon->sprite() != *picture) icon->SetSprite(*picture);
}

void AwarenessUi::UpdateStateEntry() {
    AwarenessController* awareness = _awareness.Get();
    if (!awareness) return;
    // With no matching entry the index stays -1, the meter keeps its colour, and Update searches
    // again next frame.
    _currentState = -1;
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].state != awareness->State()) continue;
        _currentState = static_cast<int>(i);
        if (engine::Image* fill = _meter.Get()) fill->SetColor(_states[i].color);
        return;
    }
}

}  // namespace game
