#include "progression/quests/Quest.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(Quest);

// Quests hold no steps yet, so there is no objective to meet.
void Quest::Complete() {}

void Quest::CompleteStep() {}

}  // namespace game
