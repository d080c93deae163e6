/*
 * Gives the float version of TypedStat its own class name.
 */
#pragma once

#include "world/character/TypedStat.h"

namespace game {

class FloatStat : public TypedStat<float> {};

}  // namespace game
