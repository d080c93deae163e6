#include "progression/customization/MaterialSlotType.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(MaterialSlotType);

}  // namespace game
