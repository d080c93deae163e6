/*
 * Copies the system's live particles into a reusable buffer, moves each one towards the target and
 * writes them back. The target is first converted to the space the particle positions are stored
 * in, since subtracting positions from different spaces would pull particles the wrong way.
 */
#include "core/effects/AttractedParticles.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(AttractedParticles);

void AttractedParticles::LateUpdate() {
    engine::ParticleSystem* system = _particles.Get();
    engine::Transform* target = _target.Get();
    if (!system || !target) return;
    const size_t capacity = static_cast<size_t>(std::max(0, system->maxParticles()));
    if (_particleData.size() != capacity) _particleData.resize(capacity);
    const int count = system->GetParticles(_particleData);
    const glm::vec3 goal = TargetInSimulationSpace(*system);
    for (int i = 0; i < count; ++i) {
        engine::Particle& particle = _particleData[static_cast<size_t>(i)];
        // Life runs from 0 at birth to 1 at death: 0.5 s left of 2 s gives 0.75. A zero start
        // lifetime counts as fully aged, which avoids dividing by zero.
        const float life = particle.startLifetime > 0.0f ? 1.0f - particle.remainingLifetime / particle.startLifetime : 1.0f;
        const float pull = std::clamp(_attractionOverLifetime.Evaluate(life), 0.0f, 1.0f);
        // The share applies to the distance still left, so a steady pull of 0.5 turns 4 units into
        // 2, then 1; clamping to 1 prevents overshoot.
        particle.position += pull * (goal - particle.position);
    }
    system->SetParticles(std::span<const engine::Particle>(_particleData.data(), static_cast<size_t>(count)));
}

glm::vec3 AttractedParticles::TargetInSimulationSpace(const engine::ParticleSystem& system) const {
    const glm::vec3 world = _target->position();
    switch (system.simulationSpace()) {
        case engine::ParticleSystemSimulationSpace::Local: return transform()->InverseTransformPoint(world);
        case engine::ParticleSystemSimulationSpace::Custom:
            if (engine::Transform* space = system.customSimulationSpace()) return space->InverseTransformPoint(world);
            return world;
        case engine::ParticleSystemSimulationSpace::World: return world;
    }
    return world;
}

}  // namespace game
