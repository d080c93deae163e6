#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "world/throwing/TrajectoryDrawer.h"

#include <glm/glm.hpp>

#include <string>

namespace game {

class ThrownObject;

/// A thrower's aim-and-throw ability, on a child of the thrower: each aim step turns the
/// thrower toward the aim (inside its yaw window), holds the throw with the preview in hand
/// and the flight line shown, and the release launches the thrown template from the launch
/// point along its forward direction, with an impulse that grows with the aim's length.
class Throw : public engine::Component {
public:
    engine::Event<ThrownObject*> ObjectThrown;

    /// One aim step: call it every frame while aiming. The horizontal part of the direction
    /// gives the facing, its length (0..1) the share of the full power.
    void Aim(const glm::vec3& direction);
    /// Launches, unless on cooldown.
    void Release();

    bool OnCooldown() const;
    float Power() const { return _currentPower * _power; }
    float Range() const { return _power; }
    float Cooldown() const { return _cooldown; }
    bool Throwing() const { return _throwing; }
    float CurrentPower() const { return _currentPower; }
    engine::Transform* Thrower() const;
    engine::GameObject* PreviewObjectContainer() const { return _previewObjectContainer.Get(); }
    engine::GameObject* PreviewObject() const { return _previewObject.Get(); }
    TrajectoryDrawer* Trajectory() const { return _trajectory.Get(); }
    /// The impulse a release would give now.
    glm::vec3 LaunchImpulse() const;

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_templateThrownObj", _templateThrownObj);
        f("_projectileSpawn", _projectileSpawn);
        f("_cooldown", _cooldown);
        f("_power", _power);
        f("_modifier", _modifier);
        f("_limitAngle", _limitAngle);
        f("_trajectory", _trajectory);
        f("_throwSFX", _throwSFX);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Aim", &Throw::Aim);
        m("Release", &Throw::Release);
    }

private:
    void FindPreviewHolder();
    void StartHold();
    static std::string PreviewKeyOf(const std::string& thrownTemplate);

    std::string _templateThrownObj;
    engine::Ref<engine::Transform> _projectileSpawn;
    float _cooldown = 0.0f;
    float _power = 0.0f;
    float _modifier = 1.0f;
    glm::vec2 _limitAngle{-180.0f, 180.0f};
    engine::Ref<TrajectoryDrawer> _trajectory;
    engine::AssetRef<SFXDefinition> _throwSFX;

    double _cooldownTimer = 0.0;
    engine::Ref<engine::GameObject> _previewObjectContainer;
    engine::Ref<engine::GameObject> _previewObject;
    engine::Ref<engine::Animator> _animator;
    bool _throwing = false;
    float _currentPower = 0.0f;
};

}  // namespace game
