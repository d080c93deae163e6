#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

class Mesh;
class ParticleSystem;
struct Particle;

/// Draws the live particles of the ParticleSystem on its object as small squares turned
/// towards the camera, fading out over their lifetime. Unlit and blended.
class ParticleSystemRenderer final : public Renderer {
public:
    ParticleSystemRenderer();
    ~ParticleSystemRenderer() override;

    /// Side of a particle's square in world units.
    float size() const { return _size; }
    void SetSize(float size) { _size = size; }
    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }

    Bounds bounds() const override;
    void Submit(DrawList& list, const RenderView& view) override;

    template <class F>
    void Fields(F& f) {
        Renderer::Fields(f);
        f("_size", _size);
        f("_color", _color);
    }

private:
    ParticleSystem* System() const;
    glm::vec3 ToWorld(const ParticleSystem& system, const glm::vec3& point) const;

    float _size = 0.2f;
    Color _color = Color::White();
    mutable Ref<ParticleSystem> _system;
    std::vector<Particle> _particles;
    std::unique_ptr<Mesh> _quads;
};

}  // namespace engine
