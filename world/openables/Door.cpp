/*
 * Turns the player's entering and leaving of the trigger into the animator's "Open" bool. The lock
 * is tested only at the moment of opening, so unlocking with the player already inside moves
 * nothing until Open is called again.
 */
#include "world/openables/Door.h"

#include "core/game/PlayerTag.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(Door);

namespace {

constexpr const char* kOpenParameter = "Open";

}  // namespace

void Door::Open() {
    if (!_unlocked) return;
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kOpenParameter, true);
}

void Door::Close() {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kOpenParameter, false);
}

void Door::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) Open();
}

void Door::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) Close();
}

}  // namespace game
