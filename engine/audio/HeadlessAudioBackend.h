#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

/// No sound at all: the default for tests and the headless game. Playback time and state live
/// in the sources, so everything times itself exactly as with sound.
class HeadlessAudioBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "headless"; }
    void Start(const AudioVoice&) override {}
    void Stop(int) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void SetGain(int, float) override {}
};

}  // namespace engine
