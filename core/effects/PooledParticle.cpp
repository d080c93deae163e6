/*
 * Asks the object's particle system for a stop callback at Start, then destroys the whole object,
 * not just the system, when that callback arrives.
 */
#include "core/effects/PooledParticle.h"

#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(PooledParticle);

void PooledParticle::Start() {
    _system = gameObject()->GetComponent<engine::ParticleSystem>();
    if (_system) _system->SetStopAction(engine::ParticleSystemStopAction::Callback);
}

void PooledParticle::OnParticleSystemStopped() { engine::Object::Destroy(gameObject()); }

}  // namespace game
