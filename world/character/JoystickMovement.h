#pragma once

#include "world/character/Movement.h"
#include "world/input/IJoystickMovement.h"

namespace game {

/// A mover the on-screen stick can drive; subclasses fill the three stick steps.
class JoystickMovement : public Movement, public IJoystickMovement {
public:
    void ProcessStart() override {}
    void ProcessMove(const glm::vec3&) override {}
    void ProcessEnd() override {}
};

}  // namespace game
