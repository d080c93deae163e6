#include "progression/customization/CharacterDefinition.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(CharacterDefinition);

}  // namespace game
