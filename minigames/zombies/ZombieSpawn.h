#pragma once

#include "engine/core/Component.h"

namespace game {

/// Where a section can place a zombie; only its position is read.
class ZombieSpawn : public engine::Component {};

}  // namespace game
