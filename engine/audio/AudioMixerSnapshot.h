#pragma once

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"

namespace engine {

class AudioMixerGroup;

/// A stored state of one mixer group (music muted, effects on). Moving to a snapshot changes
/// only its own group, so the music and effects switches never undo each other.
class AudioMixerSnapshot : public Asset {
public:
    AudioMixerGroup* group() const;
    void SetGroup(AudioMixerGroup* group);
    /// The group's volume in this state, in decibels.
    float volume() const { return _volume; }
    void SetVolume(float decibels) { _volume = decibels; }

    /// Moves the group to this state over the given seconds (unscaled frame time; 0 is at once).
    void TransitionTo(float seconds);

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("_group", _group);
        f("_volume", _volume);
    }

private:
    AssetRef<AudioMixerGroup> _group;
    float _volume = 0.0f;
};

}  // namespace engine
