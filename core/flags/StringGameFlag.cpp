#include "core/flags/StringGameFlag.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(StringGameFlag);

}  // namespace game
