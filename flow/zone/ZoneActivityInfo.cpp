#include "flow/zone/ZoneActivityInfo.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(ZoneActivityInfo);

}  // namespace game
