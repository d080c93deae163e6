#pragma once

namespace engine {

class RectTransform;

/// The sizes a node asks of the layout, from its layout elements (texts, images, layout
/// groups, LayoutElement overrides): the highest priority with an opinion wins, the larger
/// value at equal priority. Preferred is never below minimum.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
};

}  // namespace engine
