#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/effects/ParticleSystem.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Transform;
}

namespace game {

/// Plays one effect again and again: the instance spawned last is restarted while it still
/// exists (its removal stays when the first spawn set it), otherwise a new one is spawned
/// through the VFXManager. Nothing plays in a scene without the manager.
class VFXSpawn : public engine::Component {
public:
    /// At this object's position plus the offset.
    void SpawnVFX();
    /// Attached to the parent at the offset in its local space.
    void SpawnVFX(engine::Transform* parent);
    /// At the position, without the offset.
    void SpawnVFX(const glm::vec3& position);
    /// Stops the current instance; its particles fade out by themselves.
    void StopVFX();

    engine::ParticleSystem* spawnedSystem() const { return _spawnedSystem.Get(); }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("pSys", _pSys);
        f("offset", _offset);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SpawnVFX", &VFXSpawn::SpawnHere);
        m("StopVFX", &VFXSpawn::StopVFX);
    }

private:
    void SpawnHere() { SpawnVFX(); }
    /// The last instance, stopped, when it still exists.
    engine::ParticleSystem* StopReused();

    /// The effect template's prefab key.
    std::string _pSys;
    glm::vec3 _offset{0.0f};
    engine::Ref<engine::ParticleSystem> _spawnedSystem;
};

}  // namespace game
