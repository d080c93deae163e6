#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class ParticleSystem;

/// Steps every enabled particle system once per frame on game time, with the animators (after
/// routines, before LateUpdate), so LateUpdate sees this frame's particles.
class ParticleModule : public EngineModule {
public:
    /// The current engine's particle module, or null.
    static ParticleModule* Current();

    void Animation(float deltaTime) override;

    size_t SystemCount() const { return _systems.size(); }

private:
    friend class ParticleSystem;
    void Register(ParticleSystem& system);
    void Unregister(ParticleSystem& system);

    std::vector<Ref<ParticleSystem>> _systems;
};

}  // namespace engine
