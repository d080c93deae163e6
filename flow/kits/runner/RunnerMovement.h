#pragma once

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "world/character/JoystickMovement.h"

#include <glm/glm.hpp>

namespace engine {
class CharacterDriver;
}

namespace game {

/// The auto-running mover of the endless runners: while Go is set it runs along its facing,
/// and the stick only steers, toward a point ahead held inside the lane bounds on the world x
/// axis; with the stick let go it straightens up toward world forward.
class RunnerMovement : public JoystickMovement {
public:
    /// Raised when the runner is stunned (a crash).
    engine::Event<> Crash;
    /// The runner runs while set; the minigame sets and clears it.
    bool Go = false;
    /// Lane limits on the world x axis: (minimum, maximum).
    glm::vec2 Bounds{-5.0f, 5.0f};
    /// How far ahead along world forward the steering point lies.
    float TurnModifier = 1.5f;

    bool Processing() const { return _processing; }

    void Stun(float duration) override;
    void StopAgent() override;
    void Tick() override;
    void ProcessStart() override { _processing = true; }
    void ProcessMove(const glm::vec3& direction) override;
    void ProcessEnd() override { _processing = false; }

    void Awake() override;
    void Start() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        JoystickMovement::Fields(f);
        f("Go", Go);
        f("Bounds", Bounds);
        f("TurnModifier", TurnModifier);
    }

private:
    void DriveForward();

    bool _processing = false;
    engine::Ref<engine::CharacterDriver> _thirdPersonCharacter;
};

}  // namespace game
