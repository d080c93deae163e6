#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <glm/glm.hpp>

namespace engine {

/// What the player's fingers, mouse and keys did, as this frame sees it. Events injected
/// through UiInput between two frames show in the next one. The first finger also drives
/// the mouse (button 0), as the platform simulates a mouse on touch screens. Inside an
/// EngineModule write engine::Input (the module's Input hook hides the name).
class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    static int touchCount();
    /// The finger at an index (0 .. touchCount - 1); a default touch otherwise.
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
};

}  // namespace engine
