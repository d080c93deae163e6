#include "progression/customization/CustomizationOption.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(CustomizationOption);

}  // namespace game
