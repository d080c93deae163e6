/*
 * Runs a switch whose state is _isOn, with colours and knob tweened to match. Bind sets the state
 * silently; Toggle ignores a value already held and otherwise raises ValueChanged, and a press
 * goes through Toggle. Start measures the knob's two end positions, which are 0 until then.
 */
#include "flow/ui/widgets/ToggleButton.h"

#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENGINE_COMPONENT(ToggleButton);

void ToggleButton::Start() {
    engine::RectTransform* knob = _toggleIndicator.Get();
    engine::Image* background = _backgroundImage.Get();
    if (knob) _offX = knob->anchoredPosition().x;
    // The knob's on position is the background width less its own: 100 and 40 give 60.
    if (knob && background) _onX = background->rectTransform()->rect().width - knob->rect().width;
}

void ToggleButton::ToggleColors(bool value) {
    if (engine::Image* background = _backgroundImage.Get())
        engine::Tweening::ColorTo(background, value ? _onColor : _offColor, _tweenTime);
    if (engine::Image* button = _buttonImage.Get())
        engine::Tweening::ColorTo(button, value ? _onButtonColor : _offButtonColor, _tweenTime);
}

void ToggleButton::MoveIndicators(bool value) {
    if (engine::RectTransform* knob = _toggleIndicator.Get()) engine::Tweening::AnchorPosX(knob, value ? _onX : _offX, _tweenTime);
}

void ToggleButton::Bind(bool value) {
    _isOn = value;
    ToggleColors(value);
    MoveIndicators(value);
}

void ToggleButton::Bind(bool value, const engine::Object* owner, std::function<void(bool)> listener) {
    Bind(value);
    if (listener) ValueChanged.AddListener(owner, std::move(listener));
}

void ToggleButton::Toggle(bool value) {
    if (value == _isOn) return;
    // Stored before the event is raised, so a listener reading IsOn sees the new value.
    _isOn = value;
    ToggleColors(value);
    MoveIndicators(value);
    ValueChanged.Invoke(_isOn);
}

void ToggleButton::OnPointerDown(engine::PointerEventData&) { Toggle(!_isOn); }

}  // namespace game
