/*
 * Registers the login tab's component, whose Bind does nothing.
 */
#include "progression/quest_views/LoginQuestSectionView.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(LoginQuestSectionView);

}  // namespace game
