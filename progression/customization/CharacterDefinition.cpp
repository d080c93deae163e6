#include "progression/customization/CharacterDefinition.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(CharacterDefinition);

}  // namespace game
