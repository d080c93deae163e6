#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "progression/rewards/Reward.h"

namespace game {

/// A trivia reward on its way: paid once, by whichever comes first, the second's wait or the
/// giver going away (a scene change in that second loses nothing).
struct TriviaRewardClaim {
    engine::Ref<Reward> reward;
    /// Where the currency pop-up starts: the player, while it is still there.
    engine::Ref<engine::Transform> player;
    bool claimed = false;

    /// Pays the reward unless it has been paid.
    void Claim();
};

}  // namespace game
