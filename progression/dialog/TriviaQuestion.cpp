/*
 * Registers the trivia question asset type with the engine's serialization.
 */
#include "progression/dialog/TriviaQuestion.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(TriviaQuestion);

}  // namespace game
