#include "world/interaction/InteractionType.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(InteractionType);

}  // namespace game
