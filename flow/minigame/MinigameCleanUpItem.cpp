/*
 * Removes the whole object that carries the marker, not just the marker component.
 */
#include "flow/minigame/MinigameCleanUpItem.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(MinigameCleanUpItem);

void MinigameCleanUpItem::DestroyObject() { engine::Object::Destroy(gameObject()); }

}  // namespace game
