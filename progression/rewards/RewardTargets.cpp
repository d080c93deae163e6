#include "progression/rewards/RewardTargets.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(RewardTargets);

}  // namespace game
