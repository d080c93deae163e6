#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace app {

/// Plays the touch HUD from the keyboard in the window: WASD or the arrows hold the movement
/// stick (a finger of their own goes down on it, moves to the direction and lifts when no key
/// is held, so the stick begins, drags and ends as under a thumb), Space holds the action
/// button and Left Shift the secondary (dash) button as a finger would. Presses go through the
/// UI input layer, so a hidden or covered control is not pressed. Runs in the frame's input
/// step, after the UI input layer has taken the frame's keys.
class KeyboardControls : public engine::EngineModule {
public:
    static constexpr int kStickFinger = 2;
    static constexpr int kActionFinger = 3;
    static constexpr int kSecondaryFinger = 4;

    void Input() override;

private:
    struct Held {
        bool down = false;
        glm::vec2 at{0.0f};
    };
    void DriveStick(const glm::vec2& direction);
    void HoldButton(engine::GameObject* button, bool pressed, bool released, int finger, Held& held);
    void Lift(Held& held, int finger);

    Held _stick;
    glm::vec2 _direction{0.0f};
    Held _action;
    Held _secondary;
};

}  // namespace app
