/*
 * Holds only the asset's registration; its accessors and field list are inline.
 */
#include "world/character/MovementConfig.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(MovementConfig);

}  // namespace game
