#include "core/flags/Currency.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(Currency);

}  // namespace game
