#include "engine/ui/RectMask2D.h"

#include "engine/serialization/TypeRegistry.h"

namespace engine {

ENGINE_COMPONENT(RectMask2D);

}  // namespace engine
