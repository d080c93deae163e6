#pragma once

#include <glm/glm.hpp>

#include <array>

namespace engine {

class RectTransform;

/// Screen-space questions about UI rectangles. Under a screen-space canvas world space is
/// screen pixels; under a world-space canvas the main camera projects (and the answers are
/// false when there is no main camera or the rectangle is behind it).
class RectTransformUtility {
public:
    /// The rectangle's corners on screen: lower-left, upper-left, upper-right, lower-right.
    static bool ScreenCorners(const RectTransform* rect, std::array<glm::vec2, 4>& corners);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& screenPoint);
    /// The screen point in the rectangle's own space (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                   glm::vec2& localPoint);
    /// Where the centre of the rectangle is on screen.
    static bool ScreenCenter(const RectTransform* rect, glm::vec2& center);
};

}  // namespace engine
