/*
 * Registers the asset type that holds an option's material, whose accessors sit inline in the
 * header.
 */
#include "progression/customization/CustomizationOptionData.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(CustomizationOptionData);

}  // namespace game
