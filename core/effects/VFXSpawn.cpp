/*
 * Keeps a reference to one effect instance and restarts it while it lives, asking the manager for
 * a new one once it is gone. Every spawn goes through StopReused first, whose null result is the
 * signal to create an instance.
 */
#include "core/effects/VFXSpawn.h"

#include "core/effects/VFXManager.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(VFXSpawn);

engine::ParticleSystem* VFXSpawn::StopReused() {
    engine::ParticleSystem* system = _spawnedSystem.Get();
    if (system) system->Stop();
    return system;
}

void VFXSpawn::SpawnVFX() { SpawnVFX(transform()->position() + _offset); }

void VFXSpawn::SpawnVFX(const glm::vec3& position) {
    if (engine::ParticleSystem* system = StopReused()) {
        system->transform()->SetPosition(position);
        system->Play();
        return;
    }
    if (VFXManager* manager = VFXManager::Instance.Get()) _spawnedSystem = manager->SpawnParticles(position, _pSys);
}

void VFXSpawn::SpawnVFX(engine::Transform* parent) {
    if (!parent) return;
    engine::ParticleSystem* system = StopReused();
    if (!system) {
        VFXManager* manager = VFXManager::Instance.Get();
        system = manager ? manager->SpawnParticles(parent->position(), _pSys) : nullptr;
        _spawnedSystem = system;
        if (!system) return;
    }
    // Reached by new and reused instances alike: the offset is local to the parent, so it is
    // applied after attaching.
    system->transform()->SetParent(parent, true);
    system->transform()->SetLocalPosition(_offset);
    // A new instance was already played by the manager, while a reused one has just been stopped
    // and needs starting again.
    if (!system->isEmitting()) system->Play();
}

void VFXSpawn::StopVFX() { StopReused(); }

}  // namespace game
