/*
 * Works out a group's volume on demand from the unscaled clock, so a transition needs no per-frame
 * update.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/Time.h"
#include "engine/serialization/Register.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_ASSET(AudioMixerGroup);

namespace {
float ClampDecibels(float decibels) {
    return std::clamp(decibels, AudioMixerGroup::kSilence, AudioMixerGroup::kMaximum);
}
}  // namespace

float AudioMixerGroup::volume() const {
    if (_duration <= 0.0f) return _volume;
    double progress = (Time::unscaledTime - _start) / _duration;
    if (progress >= 1.0) return _volume;
    // Moving from 0 to -80 dB over 2 s gives -20 dB after 0.5 s, which is a gain of 0.1.
    return _from + (_volume - _from) * static_cast<float>(std::max(progress, 0.0));
}

void AudioMixerGroup::SetVolume(float decibels) {
    _volume = ClampDecibels(decibels);
    _duration = 0.0f;
}

float AudioMixerGroup::gain() const { return DecibelsToGain(volume()); }

void AudioMixerGroup::TransitionTo(float decibels, float seconds) {
    // Read before SetVolume, which overwrites the old target and ends the running transition that
    // this value depends on.
    float now = volume();
    SetVolume(decibels);
    if (seconds <= 0.0f) return;
    _from = now;
    _start = Time::unscaledTime;
    _duration = seconds;
}

bool AudioMixerGroup::isTransitioning() const {
    return _duration > 0.0f && Time::unscaledTime - _start < _duration;
}

float AudioMixerGroup::DecibelsToGain(float decibels) {
    if (decibels <= kSilence) return 0.0f;
    return std::pow(10.0f, ClampDecibels(decibels) / 20.0f);
}

}  // namespace engine
