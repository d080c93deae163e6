/*
 * Builds one mesh of camera-facing squares from the live particles each time it is submitted.
 * Particle positions are brought into world space first, so the squares need no object transform
 * of their own and face the camera however the object is turned.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/serialization/Register.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(ParticleSystemRenderer);

ParticleSystemRenderer::ParticleSystemRenderer() = default;

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

ParticleSystem* ParticleSystemRenderer::System() const {
    if (!_system) _system = gameObject()->GetComponent<ParticleSystem>();
    return _system.Get();
}

// World positions pass through unchanged, and so do Custom ones when no custom space is set.
glm::vec3 ParticleSystemRenderer::ToWorld(const ParticleSystem& system, const glm::vec3& point) const {
    switch (system.simulationSpace()) {
        case ParticleSystemSimulationSpace::Local: return system.transform()->TransformPoint(point);
        case ParticleSystemSimulationSpace::Custom:
            return system.customSimulationSpace() ? system.customSimulationSpace()->TransformPoint(point) : point;
        case ParticleSystemSimulationSpace::World: break;
    }
    return point;
}

// The box starts at the object's own position, so it includes that point even when the particles
// are far away.
Bounds ParticleSystemRenderer::bounds() const {
    ParticleSystem* system = System();
    Bounds box(transform()->position(), glm::vec3(0.0f));
    if (!system) return box;
    std::vector<Particle> particles(static_cast<size_t>(system->particleCount()));
    system->GetParticles(particles);
    for (const Particle& p : particles) box.Encapsulate(ToWorld(*system, p.position));
    box.Expand(_size);
    return box;
}

void ParticleSystemRenderer::Submit(DrawList& list, const RenderView& view) {
    ParticleSystem* system = System();
    if (!system || system->particleCount() == 0 || !system->isActiveAndEnabled()) return;
    _particles.resize(static_cast<size_t>(system->particleCount()));
    // First sized to give GetParticles room, then cut to the number it reports. The member vector
    // keeps its capacity between frames.
    _particles.resize(static_cast<size_t>(system->GetParticles(_particles)));
    FrameGeometry squares;
    squares.vertices.reserve(_particles.size() * 4);
    // Half the side each way from the centre, so a square measures _size across.
    const glm::vec3 right = view.right * (_size * 0.5f), up = view.up * (_size * 0.5f);
    Bounds box(ToWorld(*system, _particles.front().position), glm::vec3(0.0f));
    for (const Particle& p : _particles) {
        const glm::vec3 c = ToWorld(*system, p.position);
        box.Encapsulate(c);
        const int first = static_cast<int>(squares.vertices.size());
        squares.vertices.insert(squares.vertices.end(), {c - right - up, c + right - up, c + right + up, c - right + up});
        Color tint = _color;
        // Opacity follows the share of life left: 1 second of 4 gives a quarter of the colour's
        // alpha. A start lifetime of zero skips the division and stays at full alpha.
        tint.a *= p.startLifetime > 0.0f ? std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1.0f;
        squares.colors.insert(squares.colors.end(), 4, tint);
        squares.uv.insert(squares.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // Two triangles share the diagonal from the first corner to the third; the second particle
        // starts at 4 and adds 4 5 6 and 4 6 7.
        squares.indices.insert(squares.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    // Only centres were gathered, so the box is widened to allow for the squares around them.
    box.Expand(_size);
    if (!view.Sees(box)) return;
    SubmitFrameGeometry(_quads, "Particles", squares, view.Depth(box.center), list);
}

}  // namespace engine
