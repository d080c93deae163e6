/*
 * Registers the activity description with the engine as an asset type.
 */
#include "flow/zone/ZoneActivityInfo.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(ZoneActivityInfo);

}  // namespace game
