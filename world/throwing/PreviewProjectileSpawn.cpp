/*
 * Registers a marker component that has no behaviour of its own.
 */
#include "world/throwing/PreviewProjectileSpawn.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(PreviewProjectileSpawn);

}  // namespace game
