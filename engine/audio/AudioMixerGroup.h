#pragma once

#include "engine/content/Asset.h"

namespace engine {

/// One output of the mixer ("music", "sfx"): a volume in decibels that every source routed to
/// it is multiplied by. 0 dB leaves a sound as it is; -80 dB and below is silence. Snapshots
/// move the volume over time; the move runs on the frame clock's unscaled time, like playback,
/// and is linear in decibels.
class AudioMixerGroup : public Asset {
public:
    static constexpr float kSilence = -80.0f;
    static constexpr float kMaximum = 20.0f;

    /// Decibels now, part way through a transition if one runs.
    float volume() const;
    /// Sets the volume at once and ends any transition.
    void SetVolume(float decibels);
    /// The volume as a linear factor: 1 at 0 dB, 0 at silence.
    float gain() const;

    /// Moves the volume from where it is now to the target over the given seconds (at once
    /// for 0 or less). A later transition starts from wherever this one got to.
    void TransitionTo(float decibels, float seconds);
    bool isTransitioning() const;

    static float DecibelsToGain(float decibels);

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("_volume", _volume);
    }

private:
    float _volume = 0.0f;
    float _from = 0.0f;
    double _start = 0.0;
    float _duration = 0.0f;
};

}  // namespace engine
