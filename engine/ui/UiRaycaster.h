#pragma once

#include "engine/input/RaycastResult.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Graphic;

/// Finds the UI graphics under a screen point. Candidates are the enabled graphics with
/// raycastTarget on active objects, under live root canvases in draw order (later siblings
/// draw over earlier ones). A graphic is skipped when a canvas group above it blocks no
/// raycasts, or a RectMask2D above it does not contain the point.
class UiRaycaster {
public:
    /// Every hit, top-most first.
    static std::vector<RaycastResult> RaycastAll(const glm::vec2& screenPoint);
    /// The top-most hit, or an invalid result.
    static RaycastResult Raycast(const glm::vec2& screenPoint);
    /// The graphics that could take hits, bottom first.
    static std::vector<Graphic*> TargetsInDrawOrder();
};

}  // namespace engine
