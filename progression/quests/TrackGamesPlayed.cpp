/*
 * Registers the component, whose whole behaviour is the hook in the header.
 */
#include "progression/quests/TrackGamesPlayed.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(TrackGamesPlayed);

}  // namespace game
