/*
 * Turns each actual change of the authored values, and each enabling or disabling, into a request
 * to rebuild the layout.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(LayoutElement);

void LayoutElement::Set(float& field, float value) {
    if (field == value) return;
    field = value;
    Changed();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (ignore == _ignoreLayout) return;
    _ignoreLayout = ignore;
    Changed();
}

void LayoutElement::SetLayoutPriority(int priority) {
    if (priority == _layoutPriority) return;
    _layoutPriority = priority;
    Changed();
}

void LayoutElement::Changed() { LayoutRebuilder::MarkLayoutForRebuild(gameObject()->GetComponent<RectTransform>()); }

void LayoutElement::OnEnable() { Changed(); }

// The layout skips disabled elements, so switching one off can change the result just as a new
// value does.
void LayoutElement::OnDisable() { Changed(); }

}  // namespace engine
