/*
 * Registers the flag asset that holds one 64-bit number per instance id.
 */
#include "core/flags/InstanceLongGameFlag.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(InstanceLongGameFlag);

}  // namespace game
