#include "world/character/MovementType.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(MovementType);

}  // namespace game
