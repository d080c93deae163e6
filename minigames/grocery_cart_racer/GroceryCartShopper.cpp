/*
 * Sends a shopper walking when its section is activated and plays out a collision as a timed
 * routine: a reaction, a step aside, then walking on. Reset cuts that routine short and makes the
 * shopper hittable again.
 */
#include "minigames/grocery_cart_racer/GroceryCartShopper.h"

#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(GroceryCartShopper);

namespace {

constexpr glm::vec3 kWorldLeft{-1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kWorldBack{0.0f, 0.0f, -1.0f};

}  // namespace

Character* GroceryCartShopper::Body() {
    // Looked up on first use and kept; a lookup that finds nothing is tried again on the next
    // call.
    if (!_character) _character = gameObject()->GetComponent<Character>();
    return _character.Get();
}

Movement* GroceryCartShopper::Mover() {
    Character* body = Body();
    return body ? body->GetMovement() : nullptr;
}

void GroceryCartShopper::SetHittable(bool hittable) {
    if (Obstacle* obstacle = _obstacle.Get()) obstacle->SetEnabled(hittable);
    if (engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(hittable);
}

void GroceryCartShopper::Activate() {
    // _target is an offset, not a place: from z 200 the default leads to z 150.
    if (Movement* mover = Mover()) mover->MoveTo(transform()->position() + _target, false);
}

void GroceryCartShopper::Collide() {
    // Switched off first, so one shopper is hit once until Reset.
    SetHittable(false);
    if (Movement* mover = Mover()) mover->StopAgent();
    StartRoutine(CollideRoutine());
}

engine::Routine GroceryCartShopper::CollideRoutine() {
    co_await engine::Wait::Seconds(0.2f);
    if (Character* body = Body()) body->BadReaction();
    co_await engine::Wait::Seconds(2.0f);
    const glm::vec3 at = transform()->position();
    // The step goes toward the middle of the aisle: from x 3 to 1, from x -3 to -1.
    const glm::vec3 aside = at.x >= 0.0f ? kWorldLeft : -kWorldLeft;
    if (Movement* mover = Mover()) mover->MoveTo(at + aside * kSideStep, true);
    co_await engine::Wait::Seconds(0.5f);
    if (Movement* mover = Mover()) mover->MoveTo(transform()->position() + kWorldBack * kWalkAway, false);
}

void GroceryCartShopper::Reset() {
    // Has to come first, or a collision still waiting would send the shopper off again after the
    // reset.
    StopAllRoutines();
    if (Character* body = Body()) body->ClearOutfit();
    if (Movement* mover = Mover()) mover->Reset();
    SetHittable(true);
}

}  // namespace game
