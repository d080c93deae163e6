/*
 * Registers the scene-pair asset type, whose data is defined in the header.
 */
#include "flow/scenes/TransitionPoint.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(TransitionPoint);

}  // namespace game
