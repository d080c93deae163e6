#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "world/character/Movement.h"
#include "world/input/IJoystickMovement.h"

#include <glm/glm.hpp>

namespace game {

/// Stick-driven aiming of a character (a golfer lining up a shot): while aiming the character
/// stands, a pivot turns toward the stick's direction inside a yaw window, and each step and
/// the release are announced.
class AimAbility : public engine::Component, public IJoystickMovement {
public:
    engine::Event<> OnAiming;
    engine::Event<> OnRelease;

    /// Stands the character: its agent stops and is switched off.
    void StartAiming();
    /// Gives the character its agent back.
    void StopAiming();
    void Aim(const glm::vec3& direction);
    void Release();
    void SetPivot(engine::Transform* pivot) { _pivot = pivot; }

    void ProcessStart() override {}
    void ProcessMove(const glm::vec3& targetPosition) override { Aim(targetPosition); }
    void ProcessEnd() override { Release(); }

    engine::Transform* Pivot() const { return _pivot.Get(); }
    const glm::vec3& Direction() const { return _direction; }
    engine::Transform* InitialParent() const { return _initialParent.Get(); }
    game::Movement* GetMovement() const { return _movement.Get(); }
    engine::Animator* GetAnimator() const { return _animator.Get(); }

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_modifer", _modifer);
        f("_limitAngle", _limitAngle);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("StartAiming", &AimAbility::StartAiming);
        m("StopAiming", &AimAbility::StopAiming);
        m("Release", &AimAbility::Release);
    }

private:
    void SetAgentEnabled(bool enabled);

    engine::Ref<engine::Transform> _pivot;
    float _modifer = 1.0f;
    glm::vec2 _limitAngle{-180.0f, 180.0f};
    engine::Ref<game::Movement> _movement;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _initialParent;
    glm::vec3 _direction{0.0f};
};

}  // namespace game
