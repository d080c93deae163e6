#include "progression/customization/CustomizationOption.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(CustomizationOption);

}  // namespace game
