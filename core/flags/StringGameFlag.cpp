/*
 * Registers the text flag as an asset; its conversions are inline in the class.
 */
#include "core/flags/StringGameFlag.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(StringGameFlag);

}  // namespace game
