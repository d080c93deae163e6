#pragma once

#include "engine/content/Asset.h"

namespace game {

/// A bag of rewards with chances, from which a zone's chests are filled.
class LootTable : public engine::Asset {};

}  // namespace game
