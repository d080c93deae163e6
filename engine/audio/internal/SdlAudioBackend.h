#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

/// Sound through SDL_mixer for the windowed game: a clip's WAV or OGG file when it names one,
/// a short generated tone otherwise. Every sound is decoded whole on first use and kept. Each
/// playing source holds a mixer channel of its own, so a sound that ends early in the mixer
/// never hands its channel to another source. Pitch is not heard, and a source always sounds
/// from the start of its file (the engine's position is what the game reads).
class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the default audio device; null, with one logged error, when there is none.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;

    std::string_view Name() const override { return "sdl"; }
    void Start(const AudioVoice& voice) override;
    void Stop(int voiceId) override;
    void Pause(int voiceId) override;
    void Resume(int voiceId) override;
    void SetGain(int voiceId, float gain) override;

private:
    SdlAudioBackend();
    Mix_Chunk* ChunkFor(const AudioVoice& voice);
    void MakeTone();
    int TakeChannel();
    int ChannelOf(int voiceId) const;

    std::map<std::string, Mix_Chunk*> _files;  // null for files that failed to load
    std::vector<int16_t> _toneSamples;
    Mix_Chunk* _tone = nullptr;
    std::map<int, int> _channels;  // voice id to mixer channel
    std::vector<bool> _channelInUse;
};

}  // namespace engine
