/*
 * Registers the Image component and keeps its fill amount between 0 and 1.
 */
#include "engine/ui/Image.h"

#include "engine/serialization/Register.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(Image);

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine
