/*
 * Registers FloatStat through the engine's asset macro, outside its header.
 */
#include "world/character/FloatStat.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(FloatStat);

}  // namespace game
