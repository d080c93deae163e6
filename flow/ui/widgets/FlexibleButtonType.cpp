/*
 * Registers the button skin asset type; its data and accessors are in the header.
 */
#include "flow/ui/widgets/FlexibleButtonType.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(FlexibleButtonType);

}  // namespace game
