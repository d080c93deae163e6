/*
 * Sizes a rectangle, per axis, to the minimum or preferred size that LayoutUtility reports. Both
 * layout passes go through Fit, with axis 0 horizontal and 1 vertical. Changing a mode, enabling
 * or disabling only marks the layout, so the new size appears when the rebuild runs.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    _horizontalFit = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    _verticalFit = mode;
    SetDirty();
}

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0); }

void ContentSizeFitter::FitOnce(RectTransform* root) {
    SetEnabled(true);
    // Only the width is fitted directly; the height is left to the rebuild, so a null root gets no
    // vertical fit in this call.
    SetLayoutHorizontal();
    if (root) LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    SetEnabled(false);
}

void ContentSizeFitter::SetLayoutVertical() { Fit(1); }

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? _horizontalFit : _verticalFit;
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (mode == FitMode::Unconstrained || !rect) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetDirty() {
    // A fitter not yet on an object has no layout to mark.
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(gameObject()->GetComponent<RectTransform>());
}

void ContentSizeFitter::OnEnable() { SetDirty(); }

void ContentSizeFitter::OnDisable() { SetDirty(); }

}  // namespace engine
