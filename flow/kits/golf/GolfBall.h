#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Routine.h"
#include "world/character/MovementConfig.h"
#include "world/interaction/InteractionBehaviour.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Collider;
class LineRenderer;
}  // namespace engine

namespace game {

class AimAbility;
class GolfGreen;
class Golfer;

/// A golf ball: the player (or an NPC golfer) walks up to it, aims with the stick and strikes
/// it on release; it is putted on a green and driven elsewhere, sinks in a hole once for good,
/// and comes back onto the course when it falls off it.
class GolfBall : public InteractionBehaviour {
public:
    static constexpr float kFallHeight = -0.5f;
    static constexpr float kRespawnHeight = 0.1f;
    static constexpr float kStanceReach = 0.25f;
    /// Game seconds a walk to the stance may take before the golfer is set in place anyway.
    static constexpr double kWalkUpTimeout = 5.0;
    static constexpr float kRestSpeed = 0.5f;

    game::Golfer* Owner() const;
    void SetOwner(game::Golfer* owner);
    AimAbility* Golfer() const;
    AimAbility* LastPersonHit() const;
    /// Whoever addresses the ball now; they also become the last to hit it.
    void SetGolfer(AimAbility* golfer);
    const std::vector<engine::Ref<AimAbility>>& Anchored() const { return _anchored; }

    /// Takes the golfer up to the ball for a putt or a drive.
    void Action() override;
    /// Strikes the ball with the power aimed.
    void Swing();
    /// Removes the ball after a delay; whoever is still addressing it is let go first, so a
    /// golfer attached to it does not go with it.
    void Remove(float delay);

    engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    engine::Transform* TargetTransform() const { return _targetTransform.Get(); }
    engine::Transform* DrivingAngle() const { return _drivingAngle.Get(); }
    MovementConfig* PuttingConfig() const { return _puttingConfig.Get(); }
    MovementConfig* DrivingConfig() const { return _drivingConfig.Get(); }
    bool Active() const { return _active; }
    bool Aiming() const { return _aiming; }
    bool BallInHole() const { return _ballInHole; }
    /// Once sunk the ball can never be used again.
    void SetBallInHole() { _ballInHole = true; }
    glm::vec3 Power() const { return _power; }

    const std::vector<engine::Ref<GolfGreen>>& Greens() const { return _greens; }
    bool OnGreen() const { return !_greens.empty(); }
    /// Adds the green once.
    void EnterGreen(GolfGreen* green);
    void LeaveGreen(GolfGreen* green);
    /// A full putt on a green, twice a full drive elsewhere.
    float MaxPower() const;
    /// How fast the ball moves; 0 without a body.
    float Speed() const;

    /// Usable again (its volume on), unless it has sunk.
    void Enable();
    /// Not usable, its volume off.
    void Disable();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("_lineRender", _lineRender);
        f("_maxPuttPower", _maxPuttPower);
        f("_maxDrivePower", _maxDrivePower);
        f("_targetTransform", _targetTransform);
        f("_interactionCollider", _interactionCollider);
        f("PuttingConfig", _puttingConfig);
        f("DrivingConfig", _drivingConfig);
        f("DrivingAngle", _drivingAngle);
        f("BallInHole", _ballInHole);
    }
    template <class M>
    static void Methods(M& m) {
        InteractionBehaviour::Methods(m);
        m("Enable", &GolfBall::Enable);
        m("Disable", &GolfBall::Disable);
        m("Swing", &GolfBall::Swing);
    }

private:
    void ComeBackOntoTheCourse();
    void SetInteractionVolume(bool on);
    void FaceTheShot(AimAbility& golfer);
    void ShowAimLine();
    engine::Routine WalkUp(engine::Ref<AimAbility> golfer);
    void Anchor(AimAbility& golfer);
    engine::Routine SwingRoutine(engine::Ref<AimAbility> golfer);
    /// Gives every anchored golfer its own pivot and first parent back.
    void LetGoOfAnchored();
    /// Puts a golfer that was still standing at the ball back in charge of itself.
    void Restore(AimAbility& golfer);
    engine::Routine RemoveAfter(float delay);
    void LetGoAndDestroy();

    engine::Ref<game::Golfer> _owner;
    engine::Ref<AimAbility> _golfer;
    engine::Ref<AimAbility> _lastPersonHit;
    /// From the walk-up until the swing hands the golfer its mover back.
    engine::Ref<AimAbility> _addressing;

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::LineRenderer> _lineRender;
    float _maxPuttPower = 0.0f;
    float _maxDrivePower = 0.0f;
    engine::Ref<engine::Transform> _targetTransform;
    engine::Ref<engine::Collider> _interactionCollider;
    glm::vec3 _power{0.0f};
    bool _active = true;
    bool _aiming = false;
    engine::AssetRef<MovementConfig> _puttingConfig;
    engine::AssetRef<MovementConfig> _drivingConfig;
    engine::Ref<engine::Transform> _drivingAngle;
    std::vector<engine::Ref<AimAbility>> _anchored;
    std::vector<engine::Ref<GolfGreen>> _greens;
    bool _ballInHole = false;
    engine::Routine _walkUpRoutine;
    engine::Routine _swingRoutine;
    engine::Subscription _releaseSubscription;
};

}  // namespace game
