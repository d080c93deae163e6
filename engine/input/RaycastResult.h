#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Graphic;

/// One UI graphic under a screen point.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    glm::vec2 screenPosition{0.0f};
    /// Draw order across every canvas: higher is on top.
    int depth = 0;

    bool isValid() const { return gameObject != nullptr; }
};

}  // namespace engine
