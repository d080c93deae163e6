/*
 * Keeps a node's anchored position and its transform's local position in agreement. _placedLocal
 * remembers the last x and y written or adopted here, so a different value in the transform means
 * other code moved it. Changes to anchors, pivot or size go through ChangeRect, which adopts such
 * moves first, applies the change, then places this node and its children again. Size changes
 * travel down through stretched children and mark layout on the way.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

ENGINE_COMPONENT(RectTransform);

namespace {

RectTransform* RectOf(Transform* t) { return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr; }

}  // namespace

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform()->parent();
    // A parent without a rectangle leaves _parentRect empty, so the lookup repeats on each call
    // and finds a component added later.
    if (parent != _parentSeen || (parent && !_parentRect)) {
        _parentSeen = parent;
        _parentRect = RectOf(parent);
    }
    return _parentRect.Get();
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent()) {
        // The climb goes on after a hit, so with nested canvases the topmost one wins.
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    }
    return found;
}

Rect RectTransform::ParentRectLocal() const {
    RectTransform* parent = parentRect();
    return parent ? parent->rect() : Rect{};
}

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    // The pivot picks a point inside the anchor span: anchors 0 to 1 with pivot 0.25 give 0.25,
    // which in a parent 400 wide starting at -200 is x = -100.
    glm::vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parent.min() + anchor * parent.size();
}

Rect RectTransform::rect() const {
    // Only a rectangle stretched over its anchors takes its size from the parent's.
    glm::vec2 size = Stretched() ? _sizeDelta + (_anchorMax - _anchorMin) * ParentRectLocal().size() : _sizeDelta;
    // The pivot is the origin of this space: width 380 with pivot 0.5 spans -190 to 190.
    glm::vec2 min = -_pivot * size;
    return {min.x, min.y, size.x, size.y};
}

void RectTransform::Sync() const {
    glm::vec3 local = transform()->localPosition();
    glm::vec2 xy(local.x, local.y);
    // Until the first placement the transform's position is not adopted; the stored anchored
    // position decides.
    if (_placed && xy != _placedLocal) {
        // Someone moved the transform: that is where the node is now.
        _anchoredPosition = xy - AnchorReference(ParentRectLocal());
        _placedLocal = xy;
        return;
    }
    // The transform was left alone, but the parent's rectangle may have changed since, so the
    // position is derived afresh.
    Place();
}

void RectTransform::Place() const {
    glm::vec2 want = AnchorReference(ParentRectLocal()) + _anchoredPosition;
    glm::vec3 local = transform()->localPosition();
    if (!_placed || want.x != local.x || want.y != local.y) transform()->SetLocalPosition({want.x, want.y, local.z});
    _placedLocal = want;
    _placed = true;
}

// Must run while the old rectangle still stands, since an outside move is converted with the
// parent's current size. It descends only through stretched children, because the rectangles of
// the others do not depend on this one.
void RectTransform::SyncChildren() const {
    for (Transform* child : transform()->Children()) {
        if (RectTransform* rt = RectOf(child)) {
            rt->Sync();
            if (rt->Stretched()) rt->SyncChildren();
        }
    }
}

void RectTransform::PlaceChildren() const {
    for (Transform* child : transform()->Children()) {
        if (RectTransform* rt = RectOf(child)) {
            rt->Place();
            // Only a child stretched over its anchors changes size with this rectangle.
            if (rt->Stretched()) {
                // The child's size is derived, not stored, so no setter of its own would record
                // this change.
                ++rt->_version;
                rt->PlaceChildren();
                LayoutRebuilder::MarkLayoutForRebuild(rt);
            }
        }
    }
}

// Outside moves are adopted before the change because converting them needs the old anchors, pivot
// and size; the later Place() would otherwise overwrite them in the transform.
template <class Change>
void RectTransform::ChangeRect(bool sizeMayChange, Change change) {
    SyncChildren();
    Sync();
    change();
    ++_version;
    Place();
    PlaceChildren();
    if (sizeMayChange) LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::SetAnchorMin(const glm::vec2& value) {
    if (value == _anchorMin) return;
    ChangeRect(true, [&] { _anchorMin = value; });
}

void RectTransform::SetAnchorMax(const glm::vec2& value) {
    if (value == _anchorMax) return;
    ChangeRect(true, [&] { _anchorMax = value; });
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    if (min == _anchorMin && max == _anchorMax) return;
    ChangeRect(true, [&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}

void RectTransform::SetPivot(const glm::vec2& value) {
    if (value == _pivot) return;
    // The size stays the same, so layout is not marked. Children are still placed again, because
    // the lower-left corner they are anchored from shifts with the pivot.
    ChangeRect(false, [&] { _pivot = value; });
}

glm::vec2 RectTransform::anchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& value) {
    Sync();
    _anchoredPosition = value;
    Place();
}

void RectTransform::SetSizeDelta(const glm::vec2& value) {
    if (value == _sizeDelta) return;
    ChangeRect(true, [&] { _sizeDelta = value; });
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }

void RectTransform::SetOffsetMin(const glm::vec2& value) {
    glm::vec2 offset = value - offsetMin();
    ChangeRect(true, [&] {
        // Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and
        // position 0, going from -50 to -30 gives size 80 and position 10, so the far corner stays
        // at 50.
        _sizeDelta -= offset;
        _anchoredPosition += offset * (glm::vec2(1.0f) - _pivot);
    });
}

glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot); }

void RectTransform::SetOffsetMax(const glm::vec2& value) {
    glm::vec2 offset = value - offsetMax();
    ChangeRect(true, [&] {
        // The mirror case: going from 50 to 70 gives size 120 and position 10, so the lower-left
        // corner stays at -50.
        _sizeDelta += offset;
        _anchoredPosition += offset * _pivot;
    });
}

void RectTransform::GetLocalCorners(std::array<glm::vec3, 4>& corners) const {
    Rect r = rect();
    corners[0] = {r.x, r.y, 0.0f};
    corners[1] = {r.x, r.y + r.height, 0.0f};
    corners[2] = {r.x + r.width, r.y + r.height, 0.0f};
    corners[3] = {r.x + r.width, r.y, 0.0f};
}

void RectTransform::GetWorldCorners(std::array<glm::vec3, 4>& corners) const {
    // rect() does not touch the transform, so it has to be brought up to date before its matrix is
    // read.
    Sync();
    GetLocalCorners(corners);
    glm::mat4 toWorld = transform()->localToWorldMatrix();
    for (auto& c : corners) c = glm::vec3(toWorld * glm::vec4(c, 1.0f));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    glm::vec2 delta = _sizeDelta;
    // Takes off what the anchors already span: in a parent 400 wide, anchors 0.25 to 0.75 cover
    // 200, so a size of 250 needs a delta of 50.
    delta[i] = size - ParentRectLocal().size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    ChangeRect(true, [&] {
        _anchorMin[axis] = anchor;
        _anchorMax[axis] = anchor;
        _sizeDelta[axis] = size;
        // The position is that of the pivot, not the edge. Right edge, inset 10, size 100, pivot
        // 0.5: -10 - 50 = -60, which puts the right side at -10.
        _anchoredPosition[axis] = end ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    });
}

void RectTransform::Awake() { Sync(); }

void RectTransform::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(this); }

void RectTransform::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(this); }

}  // namespace engine
