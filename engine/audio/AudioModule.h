#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AudioBackend;
class AudioSource;

/// Keeps the playing sources on time and hands them to the sound backend. At the start of each
/// frame (its Input step) every playing source is brought up to the frame clock, so Update sees
/// a clip that ended this frame as stopped; at presentation the backend gets each source's gain
/// after the mixer. The engine starts headless; the windowed game asks for sound.
class AudioModule : public EngineModule {
public:
    AudioModule();
    ~AudioModule() override;

    /// The current engine's audio module, or null.
    static AudioModule* Current();
    /// A clip's file under the current engine's content root.
    static std::filesystem::path ResolveFile(const std::filesystem::path& file);

    /// Replaces the backend; sources already playing carry on in the new one.
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    /// Sound through SDL_mixer. Without an audio device this logs one error and stays headless;
    /// returns whether sound is on.
    bool UseWindowedBackend();
    AudioBackend& Backend() { return *_backend; }
    std::string_view BackendName() const;

    /// Playing or paused sources, in the order they started.
    size_t VoiceCount() const { return _voices.size(); }

    void Input() override;
    void Presentation() override;

private:
    friend class AudioSource;
    void Started(AudioSource& source);
    void Stopped(AudioSource& source);

    struct Voice {
        Ref<AudioSource> source;
        int id = 0;
    };

    std::unique_ptr<AudioBackend> _backend;
    std::vector<Voice> _voices;
};

}  // namespace engine
