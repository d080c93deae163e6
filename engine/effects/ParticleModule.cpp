/*
 * Keeps a list of references to registered particle systems and steps the enabled ones on each
 * Animation call. Systems add and remove themselves from OnEnable and OnDisable.
 */
#include "engine/effects/ParticleModule.h"

#include "engine/Time.h"
#include "engine/core/Engine.h"
#include "engine/effects/ParticleSystem.h"

#include <algorithm>

namespace engine {

ParticleModule* ParticleModule::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetModule<ParticleModule>() : nullptr;
}

void ParticleModule::Animation(float) {
    // A stop action may disable, destroy or start systems; step the ones there were.
    std::erase_if(_systems, [](const Ref<ParticleSystem>& ref) { return !ref; });
    std::vector<Ref<ParticleSystem>> snapshot = _systems;
    for (const auto& ref : snapshot) {
        ParticleSystem* system = ref.Get();
        // An earlier step in this loop may have disabled this system, and the copy still holds it.
        if (system && system->isActiveAndEnabled()) system->Step(Time::time);
    }
}

void ParticleModule::Register(ParticleSystem& system) {
    // A second registration is ignored, so a system never steps twice in a frame.
    if (std::find(_systems.begin(), _systems.end(), &system) == _systems.end()) _systems.emplace_back(&system);
}

void ParticleModule::Unregister(ParticleSystem& system) { std::erase(_systems, Ref<ParticleSystem>(&system)); }

}  // namespace engine
