/*
 * Turns the player's touch into a one-time take guarded by a flag asset: without a flag it only
 * logs an error, with the flag already set it does nothing, and otherwise the flag is set before
 * any response runs.
 */
#include "world/pickups/LimitedItem.h"

#include "core/effects/VFXSpawn.h"
#include "core/game/PlayerTag.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(LimitedItem);

void LimitedItem::OnTriggerEnter(engine::Collider& other) {
    // Always the player, whatever tag the base is set to.
    if (!other.CompareTag(kPlayerTag)) return;
    BoolGameFlag* flag = LimitedItemFlag();
    if (!flag) {
        engine::Log::Error("LimitedItem on '{}' has no LimitedItemFlag; it cannot be taken", gameObject()->Path());
        return;
    }
    if (flag->Value()) return;
    flag->Set(true);
    // The animator and the effect are both optional; TriggerEnter is raised without them too.
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("PickedUp");
    if (VFXSpawn* effect = _vfxSpawn.Get()) effect->SpawnVFX();
    TriggerEnter.Invoke();
}

}  // namespace game
