#pragma once

#include <glm/glm.hpp>

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace game {

/// Positions relative to a canvas's centre, in the canvas's own units, from world, viewport and
/// screen points: for markers and pop-ups placed over the world.
struct CanvasPositioningExtensions {
    /// Through the camera (the main camera when none is given) to the viewport, then onto the
    /// canvas. (0, 0, 0) when there is no camera at all.
    static glm::vec3 WorldToCanvasPosition(const engine::Canvas* canvas, const glm::vec3& world,
                                           const engine::Camera* camera = nullptr);
    /// ((vx - 0.5) w, (vy - 0.5) h, 0) for a canvas of size w x h.
    static glm::vec3 ViewportToCanvasPosition(const engine::Canvas* canvas, const glm::vec3& viewport);
    static glm::vec3 ScreenToCanvasPosition(const engine::Canvas* canvas, const glm::vec3& screen);
};

}  // namespace game
