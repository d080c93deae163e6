/*
 * Applies a stored volume to the one group the snapshot names, by starting a transition on that
 * group.
 */
#include "engine/audio/AudioMixerSnapshot.h"

#include "engine/Log.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/serialization/Register.h"

namespace engine {

ENGINE_ASSET(AudioMixerSnapshot);

AudioMixerGroup* AudioMixerSnapshot::group() const { return _group.Get(); }

void AudioMixerSnapshot::SetGroup(AudioMixerGroup* group) { _group = group; }

void AudioMixerSnapshot::TransitionTo(float seconds) {
    AudioMixerGroup* target = _group.Get();
    if (!target) {
        Log::Error("Mixer snapshot '{}' names no mixer group; nothing changes", name());
        return;
    }
    // The snapshot keeps its volume unclamped; the group limits it to its own range here.
    target->TransitionTo(_volume, seconds);
}

}  // namespace engine
