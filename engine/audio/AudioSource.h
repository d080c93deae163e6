#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
struct AudioVoice;

/// Plays a clip. Playback keeps its own position on the frame clock's unscaled time (never
/// wall time), so it is exact and repeatable: a source started at time t has position
/// (now - t) x pitch, a non-looping one stops on the first frame that reaches the clip's length
/// (isPlaying false, position back to 0) and a looping one wraps. The frame that starts a
/// source does not count towards it. Disabling the source or its object stops it; with
/// playOnAwake it plays each time it is enabled.
class AudioSource : public Component {
public:
    AudioClip* clip() const;
    /// Changing the clip stops what was playing.
    void SetClip(AudioClip* clip);
    AudioMixerGroup* outputAudioMixerGroup() const;
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// 0..1.
    float volume() const { return _volume; }
    void SetVolume(float volume);
    /// Playback speed, 0..3; 0 holds the position.
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    /// Playing and not paused.
    bool isPlaying() const { return _state == State::Playing; }
    /// Playback position in seconds.
    float time() const { return static_cast<float>(_position); }
    /// Moves the playback position (clamped to the clip).
    void SetTime(float seconds);
    /// The volume the listener gets: volume times the output group's gain.
    float audibleVolume() const;

    /// Starts the clip from the beginning, also when it was playing or paused.
    void Play();
    /// Stops and rewinds to 0.
    void Stop();
    /// Holds the position; isPlaying is false until UnPause.
    void Pause();
    void UnPause();

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_clip", _clip);
        f("_outputAudioMixerGroup", _outputAudioMixerGroup);
        f("_playOnAwake", _playOnAwake);
        f("_loop", _loop);
        f("_volume", _volume);
        f("_pitch", _pitch);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Play", &AudioSource::Play);
        m("Stop", &AudioSource::Stop);
        m("Pause", &AudioSource::Pause);
        m("UnPause", &AudioSource::UnPause);
    }

private:
    friend class AudioModule;
    enum class State { Stopped, Playing, Paused };

    /// Brings the position up to the frame clock; false once a non-looping clip has ended.
    bool Advance(double now);
    AudioVoice Voice() const;
    void Rewind();

    AssetRef<AudioClip> _clip;
    AssetRef<AudioMixerGroup> _outputAudioMixerGroup;
    bool _playOnAwake = true;
    bool _loop = false;
    float _volume = 1.0f;
    float _pitch = 1.0f;

    State _state = State::Stopped;
    double _position = 0.0;
    double _advancedTo = 0.0;
};

}  // namespace engine
