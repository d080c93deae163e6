/*
 * Registers the CameraSwitcher component with the engine under its type name.
 */
#include "core/util/CameraSwitcher.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_COMPONENT(CameraSwitcher);

}  // namespace game
