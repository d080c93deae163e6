/*
 * Lets the player steal carts and string them together. A steal begins by interaction, or by
 * itself when the last stolen cart touches this one; the player is then walked to the handles and
 * the cart is parented to the chain. CartsDocked and CurrentCart are shared between the carts: the
 * first gives the chain's length, the second its end.
 */
#include "minigames/grocery_cart_racer/TheftCart.h"

#include "core/game/PlayerTag.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(TheftCart);

void TheftCart::Awake() {
    InteractionBehaviour::Awake();
    _obstacle = gameObject()->GetComponent<engine::NavMeshObstacle>();
    _player = engine::FindObjectOfType<Player>();
}

void TheftCart::OnDestroy() {
    // The chain belongs to the scene; a second visit starts with none stolen.
    std::erase_if(CartsDocked, [this](const engine::Ref<TheftCart>& cart) { return !cart || cart.Get() == this; });
    if (CurrentCart.Get() == this) CurrentCart.Reset();
}

void TheftCart::OnTriggerEnter(engine::Collider& other) {
    TheftCart* pushed = other.gameObject()->GetComponent<TheftCart>();
    // Only the chain's current end sets off a steal by touch; other carts brushing past do
    // nothing.
    if (pushed && pushed == CurrentCart.Get()) {
        Action();
        return;
    }
    if (other.CompareTag(kPlayerTag)) AddInteraction();
}

void TheftCart::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) RemoveInteraction();
}

void TheftCart::Action() {
    // Off before the routine starts, so a second touch can't begin the same steal again.
    if (engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
    RemoveInteraction();
    StartRoutine(StealRoutine());
}

engine::Routine TheftCart::StealRoutine() {
    if (std::none_of(CartsDocked.begin(), CartsDocked.end(), [this](const auto& cart) { return cart.Get() == this; }))
        CartsDocked.emplace_back(this);
    engine::Transform* handles = _handles.Get();
    const glm::vec3 local = handles ? handles->localPosition() : glm::vec3(0.0f);
    // This cart is already counted, so the size is at least 1. With handles at local z -1, the
    // second cart stolen puts the player at local z -2, leaving room for the longer chain.
    const glm::vec3 target = transform()->TransformPoint(local * static_cast<float>(CartsDocked.size()));
    Player* player = _player.Get();
    Movement* mover = player ? player->GetMovement() : nullptr;
    if (!mover) co_return;
    mover->MoveTo(target, false);
    co_await engine::Wait::Until([this, target] {
        Player* p = _player.Get();
        // A player who disappears ends the wait as well, otherwise the routine would never finish;
        // the check after it then gives up.
        return !p || glm::distance(p->transform()->position(), target) <= kReach;
    });
    player = _player.Get();
    if (!player) co_return;
    // The wait is over within kReach of the target, so this closes the remaining gap.
    player->transform()->SetPosition(target);
    if (handles = _handles.Get(); handles) player->transform()->SetRotation(handles->localRotation());
    if (engine::NavMeshObstacle* obstacle = _obstacle.Get()) obstacle->SetEnabled(false);
    // Read before CurrentCart changes, or the cart would be parented to itself. With no chain yet,
    // it hangs on the player.
    TheftCart* end = CurrentCart.Get();
    transform()->SetParent(end ? end->transform() : player->transform(), true);
    CurrentCart = this;
    Stolen = true;
}

}  // namespace game
