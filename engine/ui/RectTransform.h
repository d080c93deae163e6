#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace engine {

class Canvas;

/// The rectangle of a UI node, living beside the object's Transform. Anchors are fractions of
/// the parent's rectangle; the pivot is a fraction of this one; anchoredPosition is the pivot's
/// offset from the anchor reference point and sizeDelta what the rectangle adds to the span of
/// its anchors. The Transform keeps the derived local position (x, y; z is left alone), and
/// rotation and scale. Code that moves the Transform directly is honoured: the anchored position
/// is re-derived from it, so transform moves and re-parenting keep working. Changing a
/// rectangle re-places its children at once; layout reacts at the next layout pass.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    glm::vec2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(const glm::vec2& value);
    glm::vec2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(const glm::vec2& value);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    glm::vec2 pivot() const { return _pivot; }
    void SetPivot(const glm::vec2& value);
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& value);
    glm::vec2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const glm::vec2& value);
    /// Lower-left and upper-right corners relative to their anchors.
    glm::vec2 offsetMin() const;
    void SetOffsetMin(const glm::vec2& value);
    glm::vec2 offsetMax() const;
    void SetOffsetMax(const glm::vec2& value);

    /// The rectangle in its own space, relative to the pivot.
    Rect rect() const;
    /// Corners in local space: lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(std::array<glm::vec3, 4>& corners) const;
    /// The same corners in world space (screen pixels under an overlay canvas).
    void GetWorldCorners(std::array<glm::vec3, 4>& corners) const;
    /// Sizes the rectangle along an axis to the given size, keeping its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one edge of the parent and places the rectangle inset from it with a size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// The parent's rectangle component, or null at the top of a UI tree.
    RectTransform* parentRect() const;
    /// Bumped whenever this rectangle's size or anchors may have changed (its own setters, or
    /// a parent resizing one stretched over its anchors); moves show in the Transform's version.
    uint64_t Version() const { return _version; }
    /// The root canvas this node draws under, or null.
    Canvas* canvas() const;

    /// Brings the transform and the anchored position into agreement (a move of the Transform
    /// by other code is adopted). Every getter does it; exposed for the layout pass.
    void Sync() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_anchorMin", _anchorMin);
        f("_anchorMax", _anchorMax);
        f("_anchoredPosition", _anchoredPosition);
        f("_sizeDelta", _sizeDelta);
        f("_pivot", _pivot);
    }

private:
    Rect ParentRectLocal() const;
    glm::vec2 AnchorReference(const Rect& parent) const;
    void Place() const;
    /// Runs a change of this rectangle: children first adopt any outside moves, then the
    /// change, then this node and its children are placed again.
    template <class Change>
    void ChangeRect(bool sizeMayChange, Change change);
    void SyncChildren() const;
    void PlaceChildren() const;
    bool Stretched() const { return _anchorMin != _anchorMax; }

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    mutable glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    glm::vec2 _pivot{0.5f};
    mutable glm::vec2 _placedLocal{0.0f};
    mutable bool _placed = false;
    uint64_t _version = 0;
    // The parent's rectangle, looked up again only when the parent changes or the one found
    // is gone.
    mutable Transform* _parentSeen = nullptr;
    mutable Ref<RectTransform> _parentRect;
};

}  // namespace engine
