#include "progression/quests/Quest.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(Quest);

}  // namespace game
