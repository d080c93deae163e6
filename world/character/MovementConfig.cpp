#include "world/character/MovementConfig.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(MovementConfig);

}  // namespace game
