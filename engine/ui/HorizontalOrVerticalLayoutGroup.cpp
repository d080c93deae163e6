/*
 * Works out sizes and positions for a row or a column, one axis per call. CalcAlongAxis combines
 * the children's sizes into totals kept by the base class, and SetChildrenAlongAxis reads those
 * totals back to share out the rectangle's actual size. The totals of an axis must therefore be
 * calculated before its children are placed. Both walk the child list collected by the horizontal
 * input step.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void HorizontalOrVerticalLayoutGroup::Set(bool& field, bool value) {
    if (field == value) return;
    field = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    if (spacing == _spacing) return;
    _spacing = spacing;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) { Set(_childForceExpandWidth, v); }
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) { Set(_childForceExpandHeight, v); }
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) { Set(_childControlWidth, v); }
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) { Set(_childControlHeight, v); }

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    RectTransform* child, int axis, bool controlSize, bool forceExpand) const {
    ChildSizes s{};
    if (controlSize) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // A child that is not controlled counts its current size as both minimum and preferred, so
        // its slot never shrinks below it.
        s.min = child->sizeDelta()[axis];
        s.preferred = s.min;
        s.flexible = 0.0f;
    }
    // This only raises the value: a child asking for 3 keeps its triple share, while one asking
    // for 0 gets 1.
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True when the axis runs across the stacking direction: a row (isVertical false) on axis 1,
    // or a column (isVertical true) on axis 0.
    bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren()) {
        ChildSizes s = GetChildSizes(child, axis, controlSize, forceExpand);
        if (alongOtherAxis) {
            // Across the stack the largest child decides: heights 20 and 50 with a combined
            // padding of 10 give 60, not 80.
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + _spacing;
            totalPreferred += s.preferred + _spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop added a spacing after every child, one too many: sizes 30 and 40 with spacing 5
    // reach 80 and must end at 75. An empty group added none, so it is left at its padding.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = rectTransform()->rect().size()[axis];
    bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    float combinedPadding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    bool alongOtherAxis = isVertical != (axis == 1);
    if (alongOtherAxis) {
        float innerSize = size - combinedPadding;
        for (RectTransform* child : rectChildren()) {
            ChildSizes s = GetChildSizes(child, axis, controlSize, forceExpand);
            // A child without flexible size stops at its preferred size, a flexible one may fill
            // the inner space: with 80 inside and 50 preferred, they get 50 and 80.
            float required = std::clamp(innerSize, s.min, s.flexible > 0.0f ? size : s.preferred);
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? _padding.left : _padding.top);
    float flexibleMultiplier = 0.0f;
    // Room beyond the preferred total goes to the flexible children, or, if there are none, shifts
    // the whole run by the alignment. A surplus of 60 over a flexible total of 3 gives 20 per
    // unit.
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (GetTotalFlexibleSize(axis) == 0.0f) {
            // GetStartOffset adds the padding itself, so it is taken out of the total first.
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
        } else if (GetTotalFlexibleSize(axis) > 0.0f) {
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    // Places all children equally far between minimum and preferred: totals of 100 and 200 in a
    // size of 150 give 0.5. Equal totals keep 0, which avoids dividing by zero.
    float minMaxLerp = 0.0f;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.0f, 1.0f);
    for (RectTransform* child : rectChildren()) {
        ChildSizes s = GetChildSizes(child, axis, controlSize, forceExpand);
        float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            // The child keeps its size and is aligned inside its slot: 40 wide in a slot of 100 at
            // alignment 0.5 starts 30 in.
            float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        pos += childSize + _spacing;
    }
}

}  // namespace engine
