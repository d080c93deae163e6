#pragma once

#include "engine/util/Random.h"

namespace game {

/// The game's draws from a list.
struct RandomDraw {
    /// An index from 0 to count - 2: the list's last entry only when it is the only one.
    static int IndexButLast(int count) { return count <= 1 ? 0 : engine::Random::Range(0, count - 1); }
};

}  // namespace game
