#include "progression/customization/CustomizationItem.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(CustomizationItem);

}  // namespace game
