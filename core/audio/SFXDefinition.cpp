#include "core/audio/SFXDefinition.h"

#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_ASSET(SFXDefinition);

// Sounds play through the audio manager, which this build does not have yet: as in a scene
// started without the game root, nothing plays.
void SFXDefinition::Play(float) {}

void SFXDefinition::Stop() {}

}  // namespace game
