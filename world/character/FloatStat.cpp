#include "world/character/FloatStat.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(FloatStat);

}  // namespace game
