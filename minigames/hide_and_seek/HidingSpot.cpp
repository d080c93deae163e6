/*
 * Moves the player in and out of a hiding spot and keeps one shared record of which spot holds
 * them. The trigger offers the action, the action starts a short routine, and the routine ends in
 * SetPlayerHiding, which places the player, updates the record and tells listeners. Other code
 * reads the record through PlayerHidden.
 */
#include "minigames/hide_and_seek/HidingSpot.h"

#include "core/game/PlayerTag.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(HidingSpot);

namespace {

constexpr const char* kOpen = "Open";

}  // namespace

void HidingSpot::Awake() {
    InteractionBehaviour::Awake();
    _player = engine::FindObjectOfType<game::Player>();
}

void HidingSpot::OnDestroy() {
    // The spot goes with its scene; a player hidden in it is hidden nowhere on the next visit.
    if (CurrentHidingSpot.Get() == this) CurrentHidingSpot.Reset();
}

void HidingSpot::ClearHiding() {
    // The spot's own exit path already clears the record and raises Hiding, so returning here
    // avoids a second event.
    if (HidingSpot* spot = CurrentHidingSpot.Get()) {
        spot->SetPlayerHiding(false);
        return;
    }
    CurrentHidingSpot.Reset();
    Hiding.Raise(false);
}

void HidingSpot::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) AddInteraction();
}

void HidingSpot::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) RemoveInteraction();
}

// The direction is fixed at the press: with the player hidden anywhere, this spot's action brings
// them out.
void HidingSpot::Action() { StartRoutine(HideRoutine(!CurrentHidingSpot)); }

engine::Routine HidingSpot::HideRoutine(bool hide) {
    SetOpen(true);
    // Without a frame between them, the open flag would be set and cleared before the animator
    // could see it.
    co_await engine::Wait::Frame();
    SetPlayerHiding(hide);
    SetOpen(false);
}

void HidingSpot::SetOpen(bool open) {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kOpen, open);
}

void HidingSpot::SetPlayerHiding(bool hide) {
    game::Player* player = _player.Get();
    engine::NavMeshAgent* agent = player ? player->gameObject()->GetComponent<engine::NavMeshAgent>() : nullptr;
    if (hide) {
        // The agent is off during both moves, here and on the way out, so it does not steer
        // against the jump.
        if (agent) agent->SetEnabled(false);
        CurrentHidingSpot = this;
        PlacePlayer(_inside.Get());
    } else {
        PlacePlayer(_exit.Get());
        if (agent) agent->SetEnabled(true);
        CurrentHidingSpot.Reset();
    }
    if (VFXSpawn* poof = PoofEffect.Get()) {
        if (engine::Transform* exit = _exit.Get()) poof->SpawnVFX(exit->position());
    }
    Hiding.Raise(static_cast<bool>(CurrentHidingSpot));
}

void HidingSpot::PlacePlayer(engine::Transform* at) {
    game::Player* player = _player.Get();
    if (!player || !at) return;
    player->transform()->SetPositionAndRotation(at->position(), at->rotation());
}

}  // namespace game
