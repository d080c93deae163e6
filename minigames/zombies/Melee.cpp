/*
 * Holds the player's bat and turns a tap into a stun. The pickup event reaches RaiseEvent, which
 * counts the bat and offers the swing; Action spends it, stuns the zombies that the trigger
 * callbacks have listed and starts the cooldown that Update services. Icon, hand object and trail
 * are changed along the way, and Reset brings them back to the empty-handed look.
 */
#include "minigames/zombies/Melee.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"

#include "world/character/Movement.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(Melee);

namespace {

ZombieNPC* ZombieOf(engine::Collider& other) {
    engine::GameObject* object = other.gameObject();
    return object ? object->GetComponent<ZombieNPC>() : nullptr;
}

}  // namespace

void Melee::OnEnable() {
    if (GameEvent* event = _gameEvent.Get()) event->Register(this);
}

void Melee::OnDisable() {
    if (GameEvent* event = _gameEvent.Get()) event->Deregister(this);
}

void Melee::Update() {
    if (OnCooldown()) HandleCooldown();
}

void Melee::SetIconAlpha(float alpha) {
    if (engine::Graphic* icon = _meleeIcon.Get()) icon->SetAlpha(alpha);
}

void Melee::ShowTrail(bool shown) {
    if (engine::GameObject* trail = _trailEffect.Get()) trail->SetActive(shown);
}

// A pickup while a bat is held changes nothing, so the count goes from 0 to 1 and no further.
// PickedUpBat comes last, so its subscribers already see HasBat() as true.
void Melee::RaiseEvent() {
    if (HasBat()) return;
    SetIconAlpha(kHeldAlpha);
    ++_numberOfBats;
    SetBat();
    PickedUpBat.Raise();
}

void Melee::SetBat() {
    AddInteraction();
    ShowTrail(false);
    if (engine::GameObject* hand = _object.Get()) hand->SetActive(true);
}

void Melee::Action() {
    // A tap that reaches the swing after the bat is gone (a reset between offer and tap).
    if (!HasBat()) return;
    --_numberOfBats;
    SetIconAlpha(kEmptyAlpha);
    if (BoolGameFlag* flag = _batFlag.Get()) flag->Set(false);
    if (Movement* mover = _movement.Get()) mover->SetMoveDelay(kSwingHoldSeconds);
    // Zombies destroyed with their room never said they left the reach.
    std::erase_if(_zombiesInRange, [](const engine::Ref<ZombieNPC>& ref) { return !ref; });
    for (const auto& ref : _zombiesInRange) {
        if (ZombieNPC* zombie = ref.Get()) zombie->Stun(_stunDuration);
    }
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Action");
    ShowTrail(true);
    StartCooldown();
    // The count was lowered above, from 1 to 0, so the spent bat leaves the action button here.
    if (!HasBat()) RemoveInteraction();
    if (_disableObject) {
        // A hide still pending from an earlier swing would cut this one's trail short.
        StopRoutine(_disableRoutine);
        _disableRoutine = StartRoutine(DisableObjectLater());
    }
}

engine::Routine Melee::DisableObjectLater() {
    co_await engine::Wait::Seconds(_disableDelay);
    DisableObject();
}

void Melee::DisableObject() {
    // The count is read when the delay ends: a bat picked up in the meantime keeps the hand shown.
    if (engine::GameObject* hand = _object.Get()) hand->SetActive(HasBat());
    ShowTrail(false);
}

void Melee::Reset() {
    StopRoutine(_disableRoutine);
    RemoveInteraction();
    _numberOfBats = 0;
    if (engine::GameObject* hand = _object.Get()) hand->SetActive(false);
    ShowTrail(false);
    // Written only when set: at the scene's start the save may not be bound yet.
    if (BoolGameFlag* flag = _batFlag.Get(); flag && flag->Value()) flag->Reset();
    SetIconAlpha(kEmptyAlpha);
}

void Melee::OnTriggerEnter(engine::Collider& other) {
    ZombieNPC* zombie = ZombieOf(other);
    if (!zombie) return;
    // Several colliders of one zombie may enter; a single entry means one Stun per swing.
    const bool listed = std::any_of(_zombiesInRange.begin(), _zombiesInRange.end(), [zombie](const auto& ref) { return ref == zombie; });
    if (!listed) _zombiesInRange.emplace_back(zombie);
}

void Melee::OnTriggerExit(engine::Collider& other) {
    ZombieNPC* zombie = ZombieOf(other);
    if (!zombie) return;
    std::erase_if(_zombiesInRange, [zombie](const engine::Ref<ZombieNPC>& ref) { return ref.Get() == zombie; });
}

}  // namespace game
