/*
 * Registers the spawn marker with the engine's component serialization, nothing more.
 */
#include "minigames/zombies/ZombieSpawn.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(ZombieSpawn);

}  // namespace game
