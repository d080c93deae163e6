/*
 * Registers ServerSettings as an engine asset type, which ServerConfig::Current() loads.
 */
#include "core/server/ServerSettings.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(ServerSettings);

}  // namespace game
