/*
 * Registers the panel as a component; its pointer handlers are inline.
 */
#include "world/input/AimPanel.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(AimPanel);

}  // namespace game
