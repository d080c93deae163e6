#pragma once

#include "engine/core/Component.h"
#include "flow/zone/ZoneActivityData.h"

namespace game {

/// A small open-world task of a zone, switched on and off by its group.
class ZoneActivity : public engine::Component {
public:
    /// The saved state of one activity in its group's rotation, in a header of its own.
    using Data = ZoneActivityData;
};

}  // namespace game
