#include "world/character/IntStat.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(IntStat);

}  // namespace game
