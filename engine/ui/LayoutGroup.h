#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class RectTransform;

/// Base of the layout groups: places the active children of its rectangle (those not marked
/// ignoreLayout) inside its padding, and reports the sizes that needs. The layout pass calls,
/// children first, CalculateLayoutInputHorizontal (which collects the children), then, parents
/// first, SetLayoutHorizontal; then the same for the vertical axis. Subclasses override those
/// four steps.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    const RectOffset& padding() const { return _padding; }
    void SetPadding(const RectOffset& padding);
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override {}
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }

    RectTransform* rectTransform() const;
    /// The children the group lays out, as collected by the last horizontal input pass.
    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }

    /// Asks for a layout pass of this group.
    void SetDirty();
    /// Live groups (the layout pass watches their children for changes).
    static const std::vector<LayoutGroup*>& Live();
    /// Whether children were added, removed, reordered, shown or hidden since the last ask.
    bool TakeChildrenChanged();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_padding", _padding);
        f("_childAlignment", _childAlignment);
    }

protected:
    float GetTotalMinSize(int axis) const { return _totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    /// 0, 0.5 or 1 along the axis from the child alignment (0 is left or top).
    float GetAlignmentOnAxis(int axis) const;
    /// Where content of the given size starts along the axis, after padding and alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// Anchors the child to the upper-left corner and places it at pos from that corner along
    /// the axis (down for the vertical axis), with the given size.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    /// The same, keeping the child's size.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos);

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;

private:
    size_t ChildrenSignature() const;

    size_t _signature = 0;
    std::vector<RectTransform*> _rectChildren;
    glm::vec2 _totalMin{0.0f};
    glm::vec2 _totalPreferred{0.0f};
    glm::vec2 _totalFlexible{0.0f};
};

}  // namespace engine
