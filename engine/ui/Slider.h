/*
 * Declares a control that keeps its value, range, direction and two optional rectangles, and takes
 * pointer presses and drags. The public setters and the pointer handlers lead to the private Set
 * or UpdateVisuals, so the stored value and what is drawn change together. The direction is split
 * into an axis and a reversed flag, which lets drawing and pointer reading share one piece of
 * arithmetic for all four cases.
 */
#pragma once

#include "engine/events/AuthoredEvent.h"
#include "engine/input/PointerHandlers.h"
#include "engine/serialization/EnumNames.h"
#include "engine/ui/Selectable.h"

#include <array>
#include <string_view>

namespace engine {

class RectTransform;

/// A value between minValue and maxValue (rounded when wholeNumbers), shown by stretching the
/// fill rectangle's anchors and moving the handle's. A press or drag on the slider sets the
/// value from the pointer's place along it. Changing the range re-clamps the value.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    // The numbers match the order of the names in kEnumNames below; keep the two in step.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Raised after the value is stored and the visuals are updated, so a listener reads the new
    // state.
    AuthoredEvent<float> onValueChanged;

    float value() const { return _value; }
    /// Clamps (and rounds), and raises onValueChanged when the value changes.
    void SetValue(float value);
    // Clamps, rounds and redraws like SetValue, but raises no event.
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    // Maps 0 to minValue and 1 to maxValue; a fraction outside that is clamped once it has become
    // a value.
    void SetNormalizedValue(float value);
    float minValue() const { return _minValue; }
    void SetMinValue(float value);
    float maxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    Direction direction() const { return _direction; }
    void SetDirection(Direction direction);
    RectTransform* fillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // Re-clamps the value and redraws without raising the event.
    void OnEnable() override;

    template <class F>
    void Fields(F& f) {
        Selectable::Fields(f);
        f("_minValue", _minValue);
        f("_maxValue", _maxValue);
        f("_wholeNumbers", _wholeNumbers);
        f("_value", _value);
        f("_direction", _direction);
        f("_fillRect", _fillRect);
        f("_handleRect", _handleRect);
        f("onValueChanged", onValueChanged);
    }
    template <class M>
    static void Methods(M& m) {
        Selectable::Methods(m);
        m("SetValue", &Slider::SetValue);
    }

private:
    float ClampValue(float value) const;
    void Set(float value, bool sendCallback);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& eventData);
    // Index into a glm::vec2: 0 for x, 1 for y.
    int axis() const { return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1; }
    // True where the value grows towards the minimum edge of the axis, so fractions are used as 1
    // - n.
    bool reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    // Kept in the slider's own units, not as a fraction, so changing the range leaves it alone
    // while it still fits.
    float _value = 0.0f;
    Direction _direction = Direction::LeftToRight;
    // Either rectangle may be unset; UpdateVisuals then skips it.
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

template <>
inline constexpr auto kEnumNames<Slider::Direction> =
    std::array<std::string_view, 4>{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};

}  // namespace engine
