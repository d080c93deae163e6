#include "progression/customization/ItemSlotType.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(ItemSlotType);

}  // namespace game
