#pragma once

#include "progression/customization/SlotType.h"

namespace game {

/// A slot that takes a material (skin or hair colour).
class MaterialSlotType : public SlotType {};

}  // namespace game
