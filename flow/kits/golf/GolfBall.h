#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "world/character/MovementConfig.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Collider;
class LineRenderer;
}  // namespace engine

namespace game {

class GolfGreen;

/// A golf ball: a physics body that is putted on a green and driven elsewhere, that sinks in
/// a hole once for good, and that comes back onto the course when it falls off it.
class GolfBall : public engine::Component {
public:
    static constexpr float kFallHeight = -0.5f;
    static constexpr float kRespawnHeight = 0.1f;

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

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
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
        Component::Methods(m);
        m("Enable", &GolfBall::Enable);
        m("Disable", &GolfBall::Disable);
    }

private:
    void ComeBackOntoTheCourse();
    void SetInteractionVolume(bool on);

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
    std::vector<engine::Ref<GolfGreen>> _greens;
    bool _ballInHole = false;
};

}  // namespace game
