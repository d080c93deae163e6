#pragma once

#include "core/effects/VFXSpawn.h"
#include "core/utils/InitialTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Routine.h"
#include "flow/minigame/AwardPoints.h"
#include "flow/minigame/StreakType.h"

#include <optional>

namespace game {

/// One ball of the target practice pool: aimed at a point in front of the goal, shot a second
/// later, and back at its start pose once it reaches the goal, touches the player, or is still
/// out 5 s after its shot (a wide ball would otherwise never come back and the lanes would
/// starve). A ball whose player-hit streak is not Lost is a gold ball, there to be caught.
class SoccerBall : public engine::Component {
public:
    static constexpr float kShootDelay = 1.0f;
    static constexpr float kComeBackTime = 5.0f;
    static constexpr float kStunTime = 0.5f;

    static inline engine::Event<> BallDodged;
    static inline engine::Event<> GoldBallGet;
    static inline engine::Event<> BallHit;
    static inline engine::Event<SoccerBall*> OnReset;

    bool GivesPoints = true;

    engine::Transform* Target() const { return _target.Get(); }
    engine::Rigidbody* Body() const { return _rigidbody.Get(); }
    bool IsGold() const { return _playerHitStreakType != StreakType::Lost; }
    float LaunchForce() const { return _launchForce; }

    /// Puts the aim marker at (x, y) on its own plane and shoots a second later.
    void Targeting(float x, float y);
    void Shoot();
    /// The goal was reached: scores (in a run), sparkles unless the goal's streak is Lost, resets.
    void Score();
    /// Back to the start pose, kinematic and still, marker hidden; raises OnReset.
    void Reset();

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Target", _target);
        f("Rigidbody", _rigidbody);
        f("LaunchForce", _launchForce);
        f("_sparkle", _sparkle);
        f("_sparkleEffect", _sparkleEffect);
        f("_playerHitPoints", _playerHitPoints);
        f("_playerHitStreakType", _playerHitStreakType);
        f("_goalHitPoints", _goalHitPoints);
        f("_goalHitStreakType", _goalHitStreakType);
    }

private:
    engine::Routine ShootLater();
    engine::Routine ComeBackLater();
    void ShowMarker(bool shown);
    void PlaySparkle();
    void StopRoutines();

    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::Rigidbody> _rigidbody;
    float _launchForce = 5.0f;
    engine::Ref<VFXSpawn> _sparkle;
    engine::Ref<engine::GameObject> _sparkleEffect;
    AwardPoints _playerHitPoints = AwardPoints::MinusMinor;
    StreakType _playerHitStreakType = StreakType::Lost;
    AwardPoints _goalHitPoints = AwardPoints::AddMinor;
    StreakType _goalHitStreakType = StreakType::Add;

    std::optional<InitialTransform> _initialTransform;
    engine::Routine _shootRoutine;
    engine::Routine _comeBackRoutine;
};

}  // namespace game
