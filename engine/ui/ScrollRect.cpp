/*
 * Keeps a content rectangle scrolled within a view, by pointer drag or by code that sets a
 * normalized position. Both paths measure with Bounds, turn the request into a shift in the
 * viewport's space and hand it to MoveContent, which writes the content's anchored position. No
 * scroll offset is stored: the position is worked out afresh from the two rectangles on each read.
 * Listeners hear of a move only when the position read after it differs from the one read before.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(ScrollRect);

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& view, Rect& content) const {
    RectTransform* v = viewport();
    RectTransform* c = _content.Get();
    if (!v || !c) return false;
    view = v->rect();
    std::array<glm::vec3, 4> corners;
    c->GetWorldCorners(corners);
    // Seeded inside out, so the first corner replaces both. The result is the upright box around
    // all four corners, even when the content is turned relative to the viewport.
    glm::vec2 min(1e30f), max(-1e30f);
    for (const auto& corner : corners) {
        glm::vec2 p(v->transform()->InverseTransformPoint(corner));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    content = {min.x, min.y, max.x - min.x, max.y - min.y};
    return true;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    Rect view, content;
    if (!Bounds(view, content)) return glm::vec2(0.0f);
    glm::vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // The part of the content that does not fit. With a view from 0 to 100 and content 300
        // wide starting at -50, hidden is 200 and the position is (0 + 50) / 200 = 0.25.
        float hidden = content.size()[axis] - view.size()[axis];
        if (hidden <= 0.0f) continue;
        out[axis] = (view.min()[axis] - content.min()[axis]) / hidden;
    }
    return out;
}

// Solves normalizedPosition backwards for one axis. With the view's minimum at 0, hidden 200 and
// value 0.25, the content's minimum has to be at -50. The enabled-axis flags are not looked at
// here; they limit dragging only.
void ScrollRect::SetAxis(int axis, float value) {
    Rect view, content;
    if (!Bounds(view, content)) return;
    float hidden = content.size()[axis] - view.size()[axis];
    if (hidden <= 0.0f) return;
    if (_movementType != MovementType::Unrestricted) value = std::clamp(value, 0.0f, 1.0f);
    float wantedMin = view.min()[axis] - value * hidden;
    glm::vec2 delta(0.0f);
    delta[axis] = wantedMin - content.min()[axis];
    MoveContent(delta);
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& position) {
    // Both axes are moved before the comparison, so a diagonal change raises one event, not two.
    glm::vec2 before = normalizedPosition();
    SetAxis(0, position.x);
    SetAxis(1, position.y);
    glm::vec2 after = normalizedPosition();
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition({value, normalizedPosition().y}); }

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition({normalizedPosition().x, value}); }

void ScrollRect::MoveContent(glm::vec2 delta) {
    RectTransform* c = _content.Get();
    RectTransform* v = viewport();
    if (!c || !v) return;
    // The delta is in the viewport's space; the content moves in its parent's.
    Transform* parent = c->transform()->parent();
    glm::vec3 worldDelta = v->transform()->TransformDirection(glm::vec3(delta, 0.0f)) * v->transform()->lossyScale();
    glm::vec3 local = parent ? parent->InverseTransformDirection(worldDelta) / parent->lossyScale() : worldDelta;
    c->SetAnchoredPosition(c->anchoredPosition() + glm::vec2(local));
}

glm::vec2 ScrollRect::ClampDelta(glm::vec2 delta) const {
    if (!_horizontal) delta.x = 0.0f;
    if (!_vertical) delta.y = 0.0f;
    if (_movementType == MovementType::Unrestricted) return delta;
    Rect view, content;
    if (!Bounds(view, content)) return delta;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = content.size()[axis] - view.size()[axis];
        if (hidden <= 0.0f) {
            delta[axis] = 0.0f;
            continue;
        }
        // Clamps where the content would land, then turns that back into a delta. With the view's
        // minimum at 0, hidden 200 and the content at -190, a drag of -30 would reach -220, is
        // held at -200 and leaves a delta of -10.
        float min = content.min()[axis] + delta[axis];
        min = std::clamp(min, view.min()[axis] - hidden, view.min()[axis]);
        delta[axis] = min - content.min()[axis];
    }
    return delta;
}

// A drag that begins while the component is disabled stays ignored until the next begin, even if
// it is enabled midway.
void ScrollRect::OnBeginDrag(PointerEventData&) { _dragging = isActiveAndEnabled(); }

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || !isActiveAndEnabled()) return;
    RectTransform* v = viewport();
    if (!v) return;
    // Screen pixels to the viewport's units.
    glm::vec3 scale = v->transform()->lossyScale();
    // At scale 2 a 10 pixel drag is 5 units. A zero scale gives no movement instead of a division
    // by zero.
    glm::vec2 delta(scale.x != 0.0f ? eventData.delta.x / scale.x : 0.0f, scale.y != 0.0f ? eventData.delta.y / scale.y : 0.0f);
    glm::vec2 before = normalizedPosition();
    MoveContent(ClampDelta(delta));
    glm::vec2 after = normalizedPosition();
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

}  // namespace engine
