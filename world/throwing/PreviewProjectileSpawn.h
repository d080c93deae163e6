#pragma once

#include "engine/core/Component.h"

namespace game {

/// Marks the object under a thrower that holds what it shows in hand while a throw is held.
class PreviewProjectileSpawn : public engine::Component {};

}  // namespace game
