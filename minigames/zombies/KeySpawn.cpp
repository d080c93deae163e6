/*
 * Registers the KeySpawn marker with the engine's component system.
 */
#include "minigames/zombies/KeySpawn.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(KeySpawn);

}  // namespace game
