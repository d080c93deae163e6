/*
 * Keeps a clip's length at zero or above, whether code sets it or content loads it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Log.h"
#include "engine/serialization/Register.h"

namespace engine {

ENGINE_ASSET(AudioClip);

void AudioClip::SetLength(float seconds) {
    if (seconds < 0.0f) {
        Log::Error("Audio clip '{}': a length of {} s is negative; using 0", name(), seconds);
        seconds = 0.0f;
    }
    _length = seconds;
}

// Loading fills _length directly through Fields, so the value is passed through the check here.
void AudioClip::OnLoad() { SetLength(_length); }

}  // namespace engine
