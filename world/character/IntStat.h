/*
 * Gives the integer version of TypedStat its own class name.
 */
#pragma once

#include "world/character/TypedStat.h"

namespace game {

class IntStat : public TypedStat<int> {};

}  // namespace game
