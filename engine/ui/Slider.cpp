/*
 * Holds a number in a range and mirrors it in the anchors of the fill and handle rectangles.
 * Pointer input becomes a fraction of the track, then a value, and ends in Set, which clamps,
 * stores, redraws and notifies in that order. Changes to the range or rounding also pass through
 * Set, so a value that has to move raises the event.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(Slider);

float Slider::ClampValue(float value) const {
    // The bounds are sorted first because std::clamp needs low <= high, and minValue may be above
    // maxValue.
    float v = std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool sendCallback) {
    float v = ClampValue(value);
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(_value);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (_maxValue == _minValue) return 0.0f;
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) { SetValue(_minValue + (_maxValue - _minValue) * value); }

void Slider::SetMinValue(float value) {
    if (value == _minValue) return;
    _minValue = value;
    Set(_value, true);
    // Set returns early when the value still fits, yet its fraction has changed: 5 in 0 to 10 sits
    // at 0.5, and in 0 to 20 at 0.25.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (value == _maxValue) return;
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == _wholeNumbers) return;
    _wholeNumbers = whole;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int a = axis();
    float n = normalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        glm::vec2 min(0.0f), max(1.0f);
        if (reversed()) {
            // A reversed fill grows from the far edge: at 0.25 it spans 0.75 to 1.
            min[a] = 1.0f - n;
        } else {
            max[a] = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        glm::vec2 min(0.0f), max(1.0f);
        // Equal anchors on the sliding axis pin the handle to a point; on the other axis it spans
        // the whole track.
        min[a] = max[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    // The handle or fill moves inside its parent: that is the slider's track.
    RectTransform* track = nullptr;
    if (RectTransform* h = _handleRect.Get()) track = h->parentRect();
    if (!track)
        if (RectTransform* f = _fillRect.Get()) track = f->parentRect();
    if (!track) track = rectTransform();
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position, local)) return;
    Rect r = track->rect();
    int a = axis();
    float size = r.size()[a];
    if (size <= 0.0f) return;
    float n = std::clamp((local[a] - r.min()[a]) / size, 0.0f, 1.0f);
    // The fraction is measured from the track's minimum edge, so reversed directions flip it,
    // matching UpdateVisuals.
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (IsUsable()) SetFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsUsable()) SetFromPointer(eventData);
}

void Slider::OnEnable() {
    // Written directly rather than through Set, so bringing a loaded value into range raises no
    // event.
    _value = ClampValue(_value);
    UpdateVisuals();
}

}  // namespace engine
