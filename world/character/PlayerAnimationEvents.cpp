#include "world/character/PlayerAnimationEvents.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_COMPONENT(PlayerAnimationEvents);

}  // namespace game
