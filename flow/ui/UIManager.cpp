#include "flow/ui/UIManager.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_COMPONENT(UIManager);

}  // namespace game
