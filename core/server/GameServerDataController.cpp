#include "core/server/GameServerDataController.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_COMPONENT(GameServerDataController);

}  // namespace game
