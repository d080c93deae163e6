/*
 * Registers the currency flag with the engine as an asset.
 */
#include "core/flags/Currency.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(Currency);

}  // namespace game
