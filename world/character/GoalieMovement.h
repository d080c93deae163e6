#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "world/character/BaseMovement.h"

#include <glm/glm.hpp>

namespace game {

/// A mover that only slides sideways along the world x axis, kept between two bounds and
/// facing its target while it blocks: the keeper in front of a goal. A minigame whose keeper
/// is not the player's own mover routes the stick to it while its activity runs.
class GoalieMovement : public BaseMovement {
public:
    const glm::vec2& Bounds() const { return _bounds; }
    engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(engine::Transform* target) { _target = target; }
    bool LocalSpace() const { return _localSpace; }

    /// The stick drives this mover instead of the player's own.
    void SetOverrideJoystick();
    /// The stick drives the player's own mover again.
    void ResetOverrideJoystick();

    void ProcessStart() override {}
    /// A step along x at the agent's speed, scaled by how far the stick is pushed; a stick held
    /// straight up or down has no side to slide to and moves nothing.
    void ProcessMove(const glm::vec3& input) override;
    void ProcessEnd() override {}
    void Poof() {}

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        BaseMovement::Fields(f);
        f("Bounds", _bounds);
        f("Target", _target);
        f("LocalSpace", _localSpace);
    }
    template <class M>
    static void Methods(M& m) {
        BaseMovement::Methods(m);
        m("SetOverrideJoystick", &GoalieMovement::SetOverrideJoystick);
        m("ResetOverrideJoystick", &GoalieMovement::ResetOverrideJoystick);
    }

private:
    float Clamp(float x) const;

    glm::vec2 _bounds{-4.0f, 4.0f};
    engine::Ref<engine::Transform> _target;
    bool _localSpace = false;
};

}  // namespace game
