/*
 * Creates effect instances from templates, places them, starts them and destroys them after a
 * delay. Both spawn methods share the same path: Instantiate checks for a particle system on the
 * root, the caller sets the transform, and Launch plays the effect and starts the removal routine.
 * Placing comes before Launch so that no particle is emitted from the template's own position.
 */
#include "core/effects/VFXManager.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(VFXManager);

engine::ParticleSystem* VFXManager::SpawnParticles(const glm::vec3& position, std::string_view templateKey) {
    engine::ParticleSystem* system = Instantiate(templateKey, nullptr);
    if (!system) return nullptr;
    if (engine::Transform* parent = _poolParent.Get()) system->transform()->SetParent(parent, true);
    // Set after the parent, so the effect ends at the requested world position whatever the
    // parent's transform.
    system->transform()->SetPosition(position);
    Launch(*system);
    return system;
}

engine::ParticleSystem* VFXManager::SpawnParticles(engine::Transform* parent, std::string_view templateKey) {
    if (!parent) {
        engine::Log::Error("VFXManager was asked to attach '{}' to no parent", templateKey);
        return nullptr;
    }
    engine::ParticleSystem* system = Instantiate(templateKey, parent);
    if (!system) return nullptr;
    system->transform()->SetLocalPosition(glm::vec3(0.0f));
    system->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Launch(*system);
    return system;
}

engine::ParticleSystem* VFXManager::Instantiate(std::string_view templateKey, engine::Transform* parent) {
    engine::GameObject* effect = engine::ContentStore::Instance().Instantiate(templateKey, parent);
    if (!effect) return nullptr;
    auto* system = effect->GetComponent<engine::ParticleSystem>();
    if (!system) {
        engine::Log::Error("Effect template '{}' has no particle system on its root", templateKey);
        // The instance already exists in the scene at this point and would stay there if only null
        // were returned.
        engine::Object::Destroy(effect);
        return nullptr;
    }
    effect->SetActive(true);
    return system;
}

void VFXManager::Launch(engine::ParticleSystem& system) {
    system.SetStopAction(engine::ParticleSystemStopAction::Callback);
    system.Play();
    // A system lasting 2 s with an offset of 1 is removed 3 s after launch. Restarting the system
    // later does not extend this.
    StartRoutine(RemoveAfter(system.gameObject(), system.duration() + _destroyOffset));
}

engine::Routine VFXManager::RemoveAfter(engine::Ref<engine::GameObject> effect, double seconds) {
    co_await engine::Wait::Seconds(seconds);
    // The effect may have been destroyed during the wait, for instance by PooledParticle, so the
    // reference is resolved only now.
    if (engine::GameObject* go = effect.Get()) engine::Object::Destroy(go);
}

}  // namespace game
