/*
 * Contains just the registration of this asset, which is otherwise defined inline.
 */
#include "world/character/MovementType.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(MovementType);

}  // namespace game
