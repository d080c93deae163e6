#include "progression/customization/MaterialSlotType.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(MaterialSlotType);

}  // namespace game
