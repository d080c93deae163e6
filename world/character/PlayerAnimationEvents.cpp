/*
 * Registers the component; its one event receiver is an empty inline method.
 */
#include "world/character/PlayerAnimationEvents.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(PlayerAnimationEvents);

}  // namespace game
