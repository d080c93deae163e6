/*
 * Registers the mask component through the macro from the serialization header.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/serialization/Register.h"

namespace engine {

ENGINE_COMPONENT(RectMask2D);

}  // namespace engine
