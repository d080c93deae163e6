/*
 * Works out how much room a node asks for along one axis (0 is width, anything else height) by
 * polling the enabled layout elements on its own object. The public queries differ in the property
 * they read and share one selection loop; the preferred query also runs the minimum query and uses
 * it as a floor. Nothing is cached, so each call walks the components again.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <limits>

namespace engine {

namespace {

template <class Property>
float LayoutProperty(const RectTransform* rect, Property property, float fallback) {
    if (!rect) return 0.0f;
    int bestPriority = std::numeric_limits<int>::min();
    float result = fallback;
    for (const auto& c : rect->gameObject()->Components()) {
        auto* element = dynamic_cast<const ILayoutElement*>(c.get());
        if (!element || !c->isActiveAndEnabled() || c->IsDestroyPending()) continue;
        int priority = element->layoutPriority();
        if (priority < bestPriority) continue;
        float value = property(*element);
        // A negative value means no opinion. It is skipped before bestPriority rises, so a silent
        // element cannot hide a lower one: priority 1 answering -1 and priority 0 answering 40
        // give 40.
        if (value < 0.0f) continue;
        if (priority > bestPriority) {
            result = value;
            bestPriority = priority;
        } else if (value > result) {
            result = value;
        }
    }
    return result;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float min = GetMinSize(rect, axis);
    float preferred = axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                                : LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

}  // namespace engine
