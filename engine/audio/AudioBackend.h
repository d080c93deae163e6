#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// What a backend needs to sound one playing source.
struct AudioVoice {
    /// The source's instance id; stays the same across restarts of that source.
    int id = 0;
    /// The clip's file under the content root; empty when the clip names none.
    std::filesystem::path file;
    float length = 0.0f;
    bool loop = false;
    /// Where playback starts, in seconds.
    float time = 0.0f;
    /// Linear: the source's volume times its mixer group's gain.
    float gain = 1.0f;
    float pitch = 1.0f;
};

/// Where playing sources become sound. The engine keeps playback time and state itself on the
/// frame clock, so a backend only follows: it is told when a source starts, stops, pauses or
/// resumes, and its gain once a frame. Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    /// A source starts (or starts again) from voice.time.
    virtual void Start(const AudioVoice& voice) = 0;
    virtual void Stop(int voiceId) = 0;
    virtual void Pause(int voiceId) = 0;
    virtual void Resume(int voiceId) = 0;
    virtual void SetGain(int voiceId, float gain) = 0;
};

}  // namespace engine
