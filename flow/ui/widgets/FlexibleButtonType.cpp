#include "flow/ui/widgets/FlexibleButtonType.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(FlexibleButtonType);

}  // namespace game
