#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <glm/glm.hpp>

#include <set>
#include <vector>

namespace engine {

/// The raw input a frame sees: taken at the start of the frame from what happened since the
/// previous one, and unchanged until the next.
struct InputFrame {
    bool mouseHeld = false;
    bool mouseDown = false;
    bool mouseUp = false;
    glm::vec2 mousePosition{0.0f};
    std::vector<Touch> touches;
    std::set<KeyCode> keysHeld;
    std::set<KeyCode> keysDown;
    std::set<KeyCode> keysUp;
};

}  // namespace engine
