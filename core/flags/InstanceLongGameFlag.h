#pragma once

#include "core/flags/InstanceData.h"
#include "core/flags/InstanceDataGameFlag.h"

#include <cstdint>

namespace game {

/// A 64-bit number per instance (for example a timestamp per container).
class InstanceLongGameFlag : public InstanceDataGameFlag<LongInstanceData, int64_t> {};

}  // namespace game
