#include "flow/scenes/TransitionPoint.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(TransitionPoint);

}  // namespace game
