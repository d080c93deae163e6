#pragma once

#include "engine/content/Asset.h"

namespace game {

/// A place on the character that catalogue entries fill; its asset name names it.
class SlotType : public engine::Asset {};

}  // namespace game
