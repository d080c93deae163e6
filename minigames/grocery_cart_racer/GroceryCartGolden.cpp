/*
 * Looks up the cart's effect once on waking; removal plays it first, then leaves the whole object
 * to a delayed destroy.
 */
#include "minigames/grocery_cart_racer/GroceryCartGolden.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(GroceryCartGolden);

void GroceryCartGolden::Awake() { _vfxSpawn = gameObject()->GetComponent<VFXSpawn>(); }

void GroceryCartGolden::RemoveCart() {
    if (VFXSpawn* effect = _vfxSpawn.Get()) effect->SpawnVFX();
    engine::Object::Destroy(gameObject(), kRemoveDelay);
}

}  // namespace game
