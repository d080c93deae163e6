#pragma once

#include "engine/core/Component.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/input/PointerHandlers.h"
#include "engine/serialization/EnumNames.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <array>
#include <string_view>

namespace engine {


/// A scroll view: dragging moves the content inside the viewport (its own rectangle when no
/// viewport is set) along the enabled axes. normalizedPosition is (0, 0) with the content's
/// lower-left corner at the viewport's and (1, 1) with its upper-right corner there; content
/// no larger than the viewport reads 0 and does not move. Clamped and elastic movement keep
/// the content inside (there is no inertia or bounce here).
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    AuthoredEvent<glm::vec2> onValueChanged;

    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(const glm::vec2& position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    /// No inertia here; kept for callers that stop a scroll before moving the content.
    void StopMovement() {}

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_content", _content);
        f("_viewport", _viewport);
        f("_horizontal", _horizontal);
        f("_vertical", _vertical);
        f("_movementType", _movementType);
        f("onValueChanged", onValueChanged);
    }

private:
    /// Content and viewport bounds in the viewport's space.
    bool Bounds(Rect& view, Rect& content) const;
    void SetAxis(int axis, float value);
    void MoveContent(glm::vec2 delta);
    glm::vec2 ClampDelta(glm::vec2 delta) const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    bool _dragging = false;
};

template <>
inline constexpr auto kEnumNames<ScrollRect::MovementType> =
    std::array<std::string_view, 3>{"Unrestricted", "Elastic", "Clamped"};

}  // namespace engine
