#include "core/server/ServerSettings.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(ServerSettings);

}  // namespace game
