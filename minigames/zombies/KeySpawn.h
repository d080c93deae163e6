#pragma once

#include "engine/core/Component.h"

namespace game {

/// Where a section can lay the room's key or a bat; only its position is read.
class KeySpawn : public engine::Component {};

}  // namespace game
