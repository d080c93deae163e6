#pragma once

#include "engine/content/Asset.h"

namespace game {

/// A minigame's three score tiers with their rewards, and the reward of every completed run.
class RewardTargets : public engine::Asset {};

}  // namespace game
