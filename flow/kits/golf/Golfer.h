#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"

#include <glm/glm.hpp>

#include <string>

namespace game {

class AimAbility;
class Character;
class GolfBall;
class GolfHole;

/// An NPC golfer: places a ball, walks to it and swings at its hole with a power and a
/// direction that are never quite right.
class Golfer : public engine::Component {
public:
    static constexpr float kMinAimSeconds = 1.0f;
    static constexpr float kMaxAimSeconds = 3.0f;

    /// True when the golfer sank its own shot.
    engine::Event<bool> FinishedHole;

    GolfBall* CurrentBall() const;
    GolfHole* TargetHole() const;
    AimAbility* Aim() const;

    void SetNewBall();
    void MoveToBall();
    /// Addresses the current ball and strikes it after aiming for a moment; nothing unless
    /// the ball can be used.
    void Swing();
    void SetTargetHole(GolfHole* hole);
    void BallInHole(bool ownShot);

    /// How hard to aim: a full-ish shot from too far, else about what the distance needs.
    static float PowerMultiplier(float distance, float maxPower);

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_golfBallTemplate", _golfBallTemplate);
        f("_randomOffset", _randomOffset);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SetNewBall", &Golfer::SetNewBall);
        m("MoveToBall", &Golfer::MoveToBall);
        m("Swing", &Golfer::Swing);
    }

private:
    engine::Routine AimThenRelease(glm::vec3 aim);

    std::string _golfBallTemplate;
    engine::Ref<GolfBall> _currentBall;
    engine::Ref<GolfHole> _targetHole;
    engine::Ref<Character> _character;
    engine::Ref<AimAbility> _aimAbility;
    float _delay = 0.0f;
    float _randomOffset = 35.0f;
};

}  // namespace game
