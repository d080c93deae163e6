/*
 * Registers the interaction type with the engine as an asset.
 */
#include "world/interaction/InteractionType.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(InteractionType);

}  // namespace game
