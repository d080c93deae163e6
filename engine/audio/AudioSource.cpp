/*
 * Runs playback as a small state machine whose position is counted from the unscaled frame clock,
 * never read back from the backend. _position is correct as of _advancedTo, so code that changes
 * the state, speed or position keeps the two in step. Play and Stop go through the audio module,
 * which lists the voice; Pause, UnPause and SetTime speak to its backend directly, because the
 * voice stays listed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(AudioSource);

namespace {
// Frame times are floats summed into a double clock; without a little slack a clip could
// outlive its length by a frame.
constexpr double kEndSlack = 1e-5;
constexpr float kMaximumPitch = 3.0f;
}  // namespace

AudioClip* AudioSource::clip() const { return _clip.Get(); }

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == _clip.Get()) return;
    if (_state != State::Stopped) Stop();
    _clip = clip;
}

AudioMixerGroup* AudioSource::outputAudioMixerGroup() const { return _outputAudioMixerGroup.Get(); }

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) { _outputAudioMixerGroup = group; }

void AudioSource::SetVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPitch(float pitch) {
    // Time already elapsed is counted at the old pitch first; otherwise the new pitch would apply
    // to it too.
    if (_state == State::Playing) Advance(Time::unscaledTime);
    _pitch = std::clamp(pitch, 0.0f, kMaximumPitch);
}

void AudioSource::SetTime(float seconds) {
    // Without a clip the length is 0, which pins the position to 0.
    double length = _clip ? _clip->length() : 0.0;
    _position = std::clamp(static_cast<double>(seconds), 0.0, length);
    _advancedTo = Time::unscaledTime;
    if (_state == State::Stopped) return;
    if (AudioModule* audio = AudioModule::Current()) {
        // The backend interface has no seek, so the voice is started again from the new position.
        audio->Backend().Start(Voice());
        if (_state == State::Paused) audio->Backend().Pause(GetInstanceID());
    }
}

float AudioSource::audibleVolume() const {
    AudioMixerGroup* group = _outputAudioMixerGroup.Get();
    return _volume * (group ? group->gain() : 1.0f);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warn("Cannot play the disabled audio source on '{}'", gameObject()->Path());
        return;
    }
    if (!_clip) {
        Log::Error("The audio source on '{}' has no clip to play", gameObject()->Path());
        return;
    }
    _state = State::Playing;
    _position = 0.0;
    _advancedTo = Time::unscaledTime;
    if (AudioModule* audio = AudioModule::Current()) audio->Started(*this);
}

void AudioSource::Stop() {
    if (_state == State::Stopped) {
        Rewind();
        return;
    }
    _state = State::Stopped;
    Rewind();
    if (AudioModule* audio = AudioModule::Current()) audio->Stopped(*this);
}

void AudioSource::Pause() {
    if (_state != State::Playing) return;
    // Counts the time up to this moment, which may itself end a non-looping clip.
    Advance(Time::unscaledTime);
    if (_state != State::Playing) return;  // it ended just now
    _state = State::Paused;
    if (AudioModule* audio = AudioModule::Current()) audio->Backend().Pause(GetInstanceID());
}

void AudioSource::UnPause() {
    if (_state != State::Paused) return;
    _state = State::Playing;
    // Restarting the count here leaves out the paused time: paused at 10 s and resumed at 15 s,
    // the position has not moved.
    _advancedTo = Time::unscaledTime;
    if (AudioModule* audio = AudioModule::Current()) audio->Backend().Resume(GetInstanceID());
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::Advance(double now) {
    if (_state != State::Playing) return _state != State::Stopped;
    // At pitch 2, going from 10.0 to 10.5 s on the clock adds 1.0 s. The max keeps a clock behind
    // _advancedTo from moving the position back.
    _position += std::max(now - _advancedTo, 0.0) * _pitch;
    _advancedTo = now;
    double length = _clip ? _clip->length() : 0.0;
    if (_loop) {
        // A 3 s loop at 3.5 s wraps to 0.5 s. The check avoids fmod by zero, which would give NaN.
        if (length > 0.0) _position = std::fmod(_position, length);
        return true;
    }
    if (_position + kEndSlack < length) return true;
    _state = State::Stopped;
    // Stop() is not used here: it would erase from the module's voice list while Input is still
    // walking it. Input drops the voice when it sees false.
    Rewind();
    return false;
}

AudioVoice AudioSource::Voice() const {
    AudioVoice voice;
    voice.id = GetInstanceID();
    if (AudioClip* c = _clip.Get()) {
        voice.length = c->length();
        if (!c->file().empty()) voice.file = AudioModule::ResolveFile(c->file());
    }
    voice.loop = _loop;
    voice.time = time();
    voice.gain = audibleVolume();
    voice.pitch = _pitch;
    return voice;
}

void AudioSource::Rewind() {
    _position = 0.0;
    _advancedTo = Time::unscaledTime;
}

}  // namespace engine
