#pragma once

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "world/character/Movement.h"

namespace engine {
class GameObject;
}

namespace game {

/// The player's kayak in the ferry run: each paddle stroke moves the heading it steers for
/// by a little to one side, within a range about world forward, and a moment later gives it
/// a burst of speed; strokes quicker than that moment keep putting the burst off.
class KayakMovement : public Movement {
public:
    float TargetTurnAngle() const { return _targetTurnAngle; }
    float CurrentTurnAngle() const { return _currentTurnAngle; }
    float PaddleSpeed() const { return _paddleSpeed; }

    /// One stroke toward the right (true) or the left (false); nothing while stunned.
    void Paddle(bool towardsRight);
    void PaddleLeft() { Paddle(false); }
    void PaddleRight() { Paddle(true); }

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Movement::Fields(f);
        f("LeftPaddle", _leftPaddle);
        f("RightPaddle", _rightPaddle);
        f("_turnSpeed", _turnSpeed);
        f("_paddleRotateSpeed", _paddleRotateSpeed);
        f("_paddleAngleRange", _paddleAngleRange);
        f("_speedBoostAmount", _speedBoostAmount);
        f("_speedBoostDelay", _speedBoostDelay);
        f("_speedBoostDecaySpeed", _speedBoostDecaySpeed);
        f("_paddleSpeed", _paddleSpeed);
        f("_targetTurnAngle", _targetTurnAngle);
        f("_currentTurnAngle", _currentTurnAngle);
        f("_paddleTime", _paddleTime);
        f("FlowDirection", _flowDirection);
        f("Paddling", _paddling);
    }
    template <class M>
    static void Methods(M& m) {
        Movement::Methods(m);
        m("PaddleLeft", &KayakMovement::PaddleLeft);
        m("PaddleRight", &KayakMovement::PaddleRight);
    }

private:
    engine::Routine SpeedBoost();
    float BaseSpeed() const;
    static void Show(const engine::Ref<engine::GameObject>& paddle, bool shown);

    engine::Ref<engine::GameObject> _leftPaddle;
    engine::Ref<engine::GameObject> _rightPaddle;
    float _turnSpeed = 10.0f;
    float _paddleRotateSpeed = 1.0f;
    float _paddleAngleRange = 80.0f;
    float _speedBoostAmount = 2.0f;
    float _speedBoostDelay = 0.3f;
    float _speedBoostDecaySpeed = 1.0f;
    float _paddleSpeed = 1.0f;
    float _targetTurnAngle = 0.0f;
    float _currentTurnAngle = 0.0f;
    float _paddleTime = 0.4f;
    glm::vec3 _flowDirection{0.0f};
    bool _paddling = false;

    engine::Routine _paddleRoutine;
};

}  // namespace game
