/*
 * Registers Tank with the engine; its methods are all inline in the header.
 */
#include "minigames/total_tank/Tank.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(Tank);

}  // namespace game
