#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/effects/ParticleSystem.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Transform;
}

namespace game {

/// Pulls the live particles of a system towards a target, harder as they age: every frame,
/// after the other updates, each particle moves the curve's share (at its life fraction) of
/// the way from where it is to the target.
class AttractedParticles : public engine::Component {
public:
    void SetTarget(engine::Transform* target) { _target = target; }
    engine::Transform* target() const { return _target.Get(); }

    void LateUpdate() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("particles", _particles);
        f("target", _target);
        f("attractionOverLifetime", _attractionOverLifetime);
    }

private:
    /// The target's position in the system's simulation space.
    glm::vec3 TargetInSimulationSpace(const engine::ParticleSystem& system) const;

    engine::Ref<engine::ParticleSystem> _particles;
    engine::Ref<engine::Transform> _target;
    engine::AnimationCurve _attractionOverLifetime = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<engine::Particle> _particleData;
};

}  // namespace game
