#include "progression/customization/CustomizationItem.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(CustomizationItem);

}  // namespace game
