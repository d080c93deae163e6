#pragma once

#include "engine/util/Random.h"

namespace game {

/// An index in [0, count - 1): the way the minigames pick paths, spawns and looks, so the last
/// entry of a list comes up only when it is the only one. 0 for an empty list.
inline int DrawIndexSkippingLast(int count) { return count <= 1 ? 0 : engine::Random::Range(0, count - 1); }

}  // namespace game
