/*
 * Registers the event and listener types for int, float, bool and string values with the engine,
 * events as assets and listeners as components.
 */
#include "core/events/GameDataEvent.h"

#include "core/events/GameDataEventListener.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(IntGameDataEvent);
ENGINE_ASSET(FloatGameDataEvent);
ENGINE_ASSET(BoolGameDataEvent);
ENGINE_ASSET(StringGameDataEvent);
ENGINE_COMPONENT(IntGameDataEventListener);
ENGINE_COMPONENT(FloatGameDataEventListener);
ENGINE_COMPONENT(BoolGameDataEventListener);
ENGINE_COMPONENT(StringGameDataEventListener);

}  // namespace game
