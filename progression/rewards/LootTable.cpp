#include "progression/rewards/LootTable.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(LootTable);

}  // namespace game
