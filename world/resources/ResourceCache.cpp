/*
 * Refills a resource one unit per timed step. Entering the volume offers the interaction, the
 * action withdraws it and starts Fill, and Fill repeats FillStep until the resource is full or
 * gone, or the player moves. Leaving the volume only withdraws the offer; a running fill ends at
 * its own checks.
 */
#include "world/resources/ResourceCache.h"

#include "core/game/GameManager.h"
#include "core/game/PlayerTag.h"
#include "engine/Time.h"
#include "engine/core/Find.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(ResourceCache);

void ResourceCache::Awake() {
    InteractionBehaviour::Awake();
    _player = engine::FindObjectOfType<Player>();
}

void ResourceCache::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    _playerInside = true;
    Offer();
}

void ResourceCache::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    _playerInside = false;
    RemoveInteraction();
}

void ResourceCache::Offer() {
    Resource* resource = _resource.Get();
    // An unset or destroyed resource is never the active one, though both read as none.
    if (!resource || Resource::Active() != resource || resource->Full()) return;
    AddInteraction();
}

void ResourceCache::Action() {
    // A running fill is stopped first, or two routines would add units side by side.
    if (_routine.IsRunning()) StopRoutine(_routine);
    RemoveInteraction();
    _routine = StartRoutine(Fill());
}

engine::Routine ResourceCache::Fill() {
    if (Player* player = _player.Get()) player->Interaction();
    while (true) {
        Resource* resource = _resource.Get();
        if (!resource) co_return;
        if (resource->Full()) {
            Offer();
            co_return;
        }
        StartFill.Raise();
        co_await FillStep();
        Player* player = _player.Get();
        Movement* movement = player ? player->GetMovement() : nullptr;
        // Movement is tested once a step, at its end, and that step's unit is then not added.
        if (movement && movement->IsMoving()) {
            if (_playerInside) Offer();
            co_return;
        }
        CompleteFill.Raise();
        // Looked up again because the resource may have been destroyed during the wait or by a
        // listener.
        if (Resource* r = _resource.Get()) r->Add(1);
    }
}

engine::Routine ResourceCache::FillStep() {
    // The game's pause leaves game time running: the step waits out every paused frame, so
    // nothing fills behind the pause view.
    double until = engine::Time::time + FillDuration;
    // The body runs before the test, so even a duration of 0 waits one frame and Fill cannot loop
    // without yielding.
    do {
        co_await engine::Wait::Frame();
        GameManager* game = GameManager::Instance.Get();
        // A 0.5 second step begun at time 10 is due at 10.5; a pause of 2 seconds in between moves
        // that to about 12.5.
        if (game && game->Paused()) until += engine::Time::deltaTime;
    } while (engine::Time::time < until);
}

}  // namespace game
