#pragma once

#include "engine/content/Asset.h"

namespace game {

/// A quest: ordered steps of flag objectives with a kind and a saved record. Scene
/// descriptions name the quest completed once every challenge of their scene is done.
class Quest : public engine::Asset {
public:
    /// Meets every objective of every step: integer flags rise by the amount asked for,
    /// boolean ones turn true, and the quest advances as those flags change. A quest with no
    /// steps has nothing to meet.
    void Complete();
    /// The same for the objectives of the current step only.
    void CompleteStep();
};

}  // namespace game
