/*
 * Registers CameraSwitcher as an engine component; its methods are inline in the header.
 */
#include "core/utils/CameraSwitcher.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(CameraSwitcher);

}  // namespace game
