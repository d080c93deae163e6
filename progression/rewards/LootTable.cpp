#include "progression/rewards/LootTable.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(LootTable);

}  // namespace game
