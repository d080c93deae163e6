#include "core/utils/CameraSwitcher.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_COMPONENT(CameraSwitcher);

}  // namespace game
