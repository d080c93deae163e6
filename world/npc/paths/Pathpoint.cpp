/*
 * Registers the path point component with the engine's serialization.
 */
#include "world/npc/paths/Pathpoint.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(Pathpoint);

}  // namespace game
