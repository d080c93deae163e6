#include "progression/customization/ItemSlotType.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(ItemSlotType);

}  // namespace game
