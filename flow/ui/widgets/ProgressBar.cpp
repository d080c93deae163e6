/*
 * Keeps a slider, its label and the completion colours in step. Init and Set cap the value at the
 * maximum, write it to the slider and rewrite the label. The colours follow separately through the
 * slider's change event, which is listened to only while the component is enabled. Awake must
 * record the default colours before OnValueChanged can restore them.
 */
#include "flow/ui/widgets/ProgressBar.h"

#include "engine/serialization/Register.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_COMPONENT(ProgressBar);

void ProgressBar::Awake() {
    if (engine::Image* fill = _fill.Get()) _defaultColor = fill->color();
    if (engine::Text* label = _progressTextLabel.Get()) _defaultTextColor = label->color();
}

void ProgressBar::OnEnable() {
    if (engine::Slider* slider = _slider.Get())
        _listener = slider->onValueChanged.AddListener(this, [this](float value) { OnValueChanged(value); });
}

void ProgressBar::OnDisable() {
    if (engine::Slider* slider = _slider.Get()) slider->onValueChanged.RemoveListener(_listener);
    _listener = 0;
}

bool ProgressBar::Complete() const {
    engine::Slider* slider = _slider.Get();
    return slider && slider->value() >= slider->maxValue();
}

void ProgressBar::Init(int current, int max) {
    engine::Slider* slider = _slider.Get();
    if (!slider) return;
    // The maximum goes in first because OnValueChanged compares against it, so a change event
    // raised by the next line must find the new one. A current of 12 with a max of 10 is written
    // as 10.
    slider->SetMaxValue(static_cast<float>(max));
    slider->SetValue(static_cast<float>(std::min(current, max)));
    UpdateLabel();
}

void ProgressBar::Init(int current, int min, int max) {
    if (engine::Slider* slider = _slider.Get()) slider->SetMinValue(static_cast<float>(min));
    Init(current, max);
}

void ProgressBar::Set(int current) {
    engine::Slider* slider = _slider.Get();
    if (!slider) return;
    slider->SetValue(std::min(static_cast<float>(current), slider->maxValue()));
    UpdateLabel();
}

void ProgressBar::UpdateLabel() {
    engine::Slider* slider = _slider.Get();
    if (engine::Text* label = _progressTextLabel.Get(); label && slider)
        label->SetText(fmt::format("{}/{}", slider->value(), slider->maxValue()));
}

void ProgressBar::OnValueChanged(float value) {
    engine::Slider* slider = _slider.Get();
    // With a maximum of 10, 9.95 counts as full here and takes the complete colour, while
    // Complete() still returns false until the value reaches 10.
    bool full = slider && std::fabs(value - slider->maxValue()) < 0.1f;
    if (engine::Image* fill = _fill.Get()) fill->SetColor(full ? _completeColor : _defaultColor);
    if (engine::Text* label = _progressTextLabel.Get()) label->SetColor(full ? _completeColor : _defaultTextColor);
}

}  // namespace game
