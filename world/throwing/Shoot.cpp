/*
 * Fires a projectile as an interaction with a cooldown. Start offers the interaction one frame
 * later, Update runs the cooldown down, and OnDestroy withdraws the offer. Action starts the
 * cooldown and smoke before creating the projectile, so they happen even if none is made.
 */
#include "world/throwing/Shoot.h"

#include "engine/content/ContentStore.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(Shoot);

void Shoot::Start() { StartRoutine(OfferNextFrame()); }

engine::Routine Shoot::OfferNextFrame() {
    co_await engine::Wait::Frame();
    AddInteraction();
}

void Shoot::Update() {
    if (OnCooldown()) HandleCooldown();
}

void Shoot::OnDestroy() { RemoveInteraction(); }

void Shoot::Action() {
    StartCooldown();
    for (auto& smoke : _smokeVFXs) {
        engine::GameObject* effect = smoke.Get();
        if (!effect) continue;
        // Switching off first makes the activation a real change when the effect is still active
        // from the last shot.
        effect->SetActive(false);
        effect->SetActive(true);
    }
    engine::GameObject* projectile = engine::ContentStore::Instance().Instantiate(_projectileTemplate);
    if (!projectile) return;
    engine::Transform* spawn = _projectileSpawn.Get();
    if (!spawn) spawn = transform();
    projectile->transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
    if (engine::Rigidbody* body = projectile->GetComponent<engine::Rigidbody>())
        body->SetVelocity(spawn->forward() * _currentLaunchForce);
}

}  // namespace game
