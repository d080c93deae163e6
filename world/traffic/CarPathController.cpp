/*
 * Registers the component that holds the points CarController builds its route from.
 */
#include "world/traffic/CarPathController.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(CarPathController);

}  // namespace game
