#include "core/audio/SoundSet.h"

#include "engine/serialization/Register.h"
#include "engine/util/Random.h"

namespace game {

ENGINE_ASSET(SoundSet);

SFXDefinition* SoundSet::GetSoundFromSet() {
    const int count = static_cast<int>(_sounds.size());
    if (count == 0) return nullptr;
    if (count == 1) return _sounds.front().Get();
    // A step of 1..n-1 past the previous pick can land anywhere but on it.
    const int step = engine::Random::Range(1, count);
    _lastChosenIndex = ((_lastChosenIndex + step) % count + count) % count;
    return _sounds[static_cast<size_t>(_lastChosenIndex)].Get();
}

}  // namespace game
