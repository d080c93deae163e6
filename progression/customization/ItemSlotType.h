#pragma once

#include "progression/customization/SlotType.h"

namespace game {

/// A slot that takes a model part (a hat, a shirt).
class ItemSlotType : public SlotType {};

}  // namespace game
