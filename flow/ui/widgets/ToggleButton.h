#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace game {

/// An on/off switch whose knob slides and whose colours tween; a press flips it.
class ToggleButton : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::AuthoredEvent<bool> ValueChanged;

    bool IsOn() const { return _isOn; }

    /// Takes the state without raising ValueChanged.
    void Bind(bool value);
    /// The same, and adds the listener (one more per call); it is skipped once its owner is
    /// destroyed, so a screen that binds with a lambda on itself never outlives the switch.
    void Bind(bool value, const engine::Object* owner, std::function<void(bool)> listener);
    /// Flips to the value (raising ValueChanged) unless it is already there.
    void Toggle(bool value);
    void ToggleColors(bool value);
    void MoveIndicators(bool value);

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("ValueChanged", ValueChanged);
        f("_toggleIndicator", _toggleIndicator);
        f("_backgroundImage", _backgroundImage);
        f("_buttonImage", _buttonImage);
        f("_tweenTime", _tweenTime);
        f("_onColor", _onColor);
        f("_offColor", _offColor);
        f("_onButtonColor", _onButtonColor);
        f("_offButtonColor", _offButtonColor);
        f("_isOn", _isOn);
    }

private:
    engine::Ref<engine::RectTransform> _toggleIndicator;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Image> _buttonImage;
    float _tweenTime = 0.25f;
    engine::Color _onColor = engine::Color::White();
    engine::Color _offColor = engine::Color::White();
    engine::Color _onButtonColor = engine::Color::White();
    engine::Color _offButtonColor = engine::Color::White();
    bool _isOn = false;
    float _offX = 0.0f;
    float _onX = 0.0f;
};

}  // namespace game
