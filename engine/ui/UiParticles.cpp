/*
 * Restarts or clears a particle system, taking the one on its own object when no reference is set;
 * with neither, both calls do nothing.
 */
#include "engine/ui/UiParticles.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace engine {

ENGINE_COMPONENT(UiParticles);

void UiParticles::Awake() {
    if (!_particleSystem.Get()) _particleSystem = gameObject()->GetComponent<ParticleSystem>();
}

void UiParticles::Play() {
    ParticleSystem* system = _particleSystem.Get();
    if (!system) return;
    // Only emission stops here; clearing is left to Stop.
    system->Stop(ParticleSystemStopBehavior::StopEmitting);
    system->Play();
}

void UiParticles::Stop() {
    if (ParticleSystem* system = _particleSystem.Get()) system->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace engine
