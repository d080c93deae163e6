#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"

namespace game {

/// One sound of the game as a designer describes it. Music goes to the audio manager's music
/// channel; effects play on pooled sources, global ones sharing one source per definition.
class SFXDefinition : public engine::Asset {
public:
    engine::AudioClip* clip() const { return _clip.Get(); }
    float volume() const { return _volume; }
    bool loop() const { return _loop; }
    bool isMusic() const { return _isMusic; }
    bool isGlobal() const { return _isGlobal; }
    float pitch() const { return _pitch; }

    /// Music switches the music channel; an effect plays at its volume times the factor.
    void Play(float volumeFactor = 1.0f);
    void Stop();

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("clip", _clip);
        f("volume", _volume);
        f("loop", _loop);
        f("isMusic", _isMusic);
        f("isGlobal", _isGlobal);
        f("pitch", _pitch);
    }
    template <class M>
    static void Methods(M& m) {
        Asset::Methods(m);
        m("Play", &SFXDefinition::PlayOnce);
        m("Stop", &SFXDefinition::Stop);
    }

private:
    void PlayOnce() { Play(); }

    engine::AssetRef<engine::AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _isMusic = false;
    bool _isGlobal = false;
    float _pitch = 1.0f;
};

}  // namespace game
