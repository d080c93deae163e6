/*
 * Registers the asset type; its tiers and default reward are plain data.
 */
#include "progression/rewards/RewardTargets.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(RewardTargets);

}  // namespace game
