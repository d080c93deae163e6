#pragma once

#include "core/singletons/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"

#include <glm/glm.hpp>

#include <string_view>

namespace engine {
class ParticleSystem;
}

namespace game {

/// Spawns one-shot particle effects from their templates (prefabs whose root holds the
/// particle system) and removes each one its duration plus DestroyOffset seconds of game time
/// after the spawn. Lives under the persistent game root.
class VFXManager : public Singleton<VFXManager> {
public:
    /// An instance under poolParent, at the position with the template's rotation, playing.
    /// Null (logged) when the template is unknown or holds no particle system.
    engine::ParticleSystem* SpawnParticles(const glm::vec3& position, std::string_view templateKey);
    /// An instance attached to the parent at its origin, playing.
    engine::ParticleSystem* SpawnParticles(engine::Transform* parent, std::string_view templateKey);

    float DestroyOffset() const { return _destroyOffset; }

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("DestroyOffset", _destroyOffset);
        f("poolParent", _poolParent);
    }

private:
    engine::ParticleSystem* Instantiate(std::string_view templateKey, engine::Transform* parent);
    /// Plays the instance with the stop callback on and schedules its removal.
    void Launch(engine::ParticleSystem& system);
    engine::Routine RemoveAfter(engine::Ref<engine::GameObject> effect, double seconds);

    float _destroyOffset = 1.0f;
    engine::Ref<engine::Transform> _poolParent;
};

}  // namespace game
