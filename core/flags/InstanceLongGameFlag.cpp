#include "core/flags/InstanceLongGameFlag.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(InstanceLongGameFlag);

}  // namespace game
