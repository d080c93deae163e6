#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

/// A slider bar with a "current/max" label; the fill and the label take the complete colour
/// once the value reaches the maximum.
class ProgressBar : public engine::Component {
public:
    engine::Slider* Slider() const { return _slider.Get(); }
    /// The value is at least the maximum.
    bool Complete() const;

    void Init(int current, int max);
    void Init(int current, int min, int max);
    void Set(int current);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_slider", _slider);
        f("_progressTextLabel", _progressTextLabel);
        f("_fill", _fill);
        f("_completeColor", _completeColor);
    }

private:
    void UpdateLabel();
    void OnValueChanged(float value);

    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Text> _progressTextLabel;
    engine::Ref<engine::Image> _fill;
    engine::Color _completeColor = engine::Color::White();
    engine::Color _defaultColor = engine::Color::White();
    engine::Color _defaultTextColor = engine::Color::White();
    engine::AuthoredEvent<float>::ListenerId _listener = 0;
};

}  // namespace game
