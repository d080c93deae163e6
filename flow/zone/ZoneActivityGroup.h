#pragma once

#include "engine/core/Component.h"
#include "flow/zone/ZoneActivityGroupData.h"

namespace game {

/// Rotates which of its zone activities are live.
class ZoneActivityGroup : public engine::Component {
public:
    /// The saved state of one group, in a header of its own.
    using Data = ZoneActivityGroupData;
};

}  // namespace game
