#pragma once

#include "engine/core/Component.h"
#include "flow/zone/ZoneSaveData.h"

namespace game {

/// Binds a zone's chests and activity groups to the save after every scene load.
class ZoneContentManager : public engine::Component {
public:
    /// The saved state of one zone scene, in a header of its own so the save does not include this.
    using SaveData = ZoneSaveData;
};

}  // namespace game
