/*
 * Registers IntStat through the engine's asset macro, outside its header.
 */
#include "world/character/IntStat.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(IntStat);

}  // namespace game
