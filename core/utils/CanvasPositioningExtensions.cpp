/*
 * Converts points by way of the viewport, where 0 to 1 spans the view: world and screen inputs are
 * first brought to that range, then scaled by the canvas size about its centre. Results have z 0.
 */
#include "core/utils/CanvasPositioningExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

glm::vec3 CanvasPositioningExtensions::WorldToCanvasPosition(const engine::Canvas* canvas, const glm::vec3& world,
                                                             const engine::Camera* camera) {
    if (!camera) camera = engine::Camera::main();
    if (!camera) return glm::vec3(0.0f);
    return ViewportToCanvasPosition(canvas, camera->WorldToViewportPoint(world));
}

glm::vec3 CanvasPositioningExtensions::ViewportToCanvasPosition(const engine::Canvas* canvas, const glm::vec3& viewport) {
    engine::RectTransform* rect = canvas ? canvas->rectTransform() : nullptr;
    // Without a canvas or rect the size is zero, so any finite point lands on the centre.
    glm::vec2 size = rect ? rect->sizeDelta() : glm::vec2(0.0f);
    return {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y, 0.0f};
}

glm::vec3 CanvasPositioningExtensions::ScreenToCanvasPosition(const engine::Canvas* canvas, const glm::vec3& screen) {
    // Pixel 480 of a 1920-wide screen gives x 0.25, which on an 800-wide canvas becomes -200.
    glm::vec3 viewport(screen.x / static_cast<float>(engine::Screen::width), screen.y / static_cast<float>(engine::Screen::height),
                       0.0f);
    return ViewportToCanvasPosition(canvas, viewport);
}

}  // namespace game
