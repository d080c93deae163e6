/*
 * Answers the static input queries from the frame snapshot that the running engine's router built,
 * so repeated calls within a frame agree. Nothing is stored here and events are not read directly.
 */
#include "engine/input/Input.h"

#include "engine/input/InputFrame.h"
#include "engine/input/UiInput.h"

namespace engine {

namespace {

// Without a router the shared empty frame stands in, so callers get false, zero or no touches
// instead of a null pointer.
const InputFrame& Frame() {
    static const InputFrame empty;
    UiInput* input = UiInput::Instance();
    return input ? input->frame() : empty;
}

}  // namespace

bool Input::GetMouseButton(int button) { return button == 0 && Frame().mouseHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && Frame().mouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Frame().mouseUp; }
glm::vec2 Input::mousePosition() { return Frame().mousePosition; }
int Input::touchCount() { return static_cast<int>(Frame().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = Frame().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[static_cast<size_t>(index)];
}

bool Input::GetKey(KeyCode key) { return Frame().keysHeld.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return Frame().keysDown.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return Frame().keysUp.count(key) > 0; }

}  // namespace engine
